// The one clock of the program: milliseconds since start-up. Every animation, cover and statistic
// reads time here, so a test can set its own clock and play a run frame by frame.
#pragma once
#include <cstdint>
#include <optional>

// Milliseconds from the installed test clock, else from the media clock.
uint32_t kwTicks();
// Installs a clock; null puts the media clock back.
void setClock(uint32_t (*clock)());
// The media layer's ticks, installed by the reader once the media layer is up. Until then (and in
// the editors' tool, which never starts the media layer) a monotonic clock counts from its first
// reading. Null puts that monotonic clock back.
void setMediaClock(uint32_t (*clock)());

// What a frame draws that changes with time alone (a clock, an animation's next picture) asks here
// for the tick of that change; the event loop sleeps until the earliest one asked for, or until an
// input event, and draws nothing in between.
void requestFrameAt(uint32_t tick);
// The earliest tick asked for since the last call, forgotten by this call; none when nothing was.
std::optional<uint32_t> takeFrameRequest();
