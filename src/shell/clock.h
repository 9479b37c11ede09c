// The one clock of the program: milliseconds since start-up. Every animation, cover and statistic
// reads time here, so a test can set its own clock and play a run frame by frame.
#pragma once
#include <cstdint>

// Milliseconds from the media layer, or from the clock a test installed.
uint32_t kwTicks();
// Installs a clock; null puts the media layer's ticks back.
void setClock(uint32_t (*clock)());
