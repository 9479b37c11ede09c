#include "base/clock.h"

#include <chrono>

namespace {
uint32_t monotonicTicks() {
    using namespace std::chrono;
    // Set on the first call only, so that reading is about 0.
    static const steady_clock::time_point start = steady_clock::now();
    return uint32_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

uint32_t (*gClock)() = nullptr;
uint32_t (*gMediaClock)() = monotonicTicks;
std::optional<uint32_t> gFrameRequest;
}  // namespace

uint32_t kwTicks() { return gClock ? gClock() : gMediaClock(); }

void setClock(uint32_t (*clock)()) { gClock = clock; }

void setMediaClock(uint32_t (*clock)()) { gMediaClock = clock ? clock : monotonicTicks; }

void requestFrameAt(uint32_t tick) {
    // Ticks wrap, so ticks are compared by how far ahead of now they lie; one already past is now.
    const uint32_t now = kwTicks();
    auto ahead = [now](uint32_t t) { return int32_t(t - now) < 0 ? 0 : int32_t(t - now); };
    if (!gFrameRequest || ahead(tick) < ahead(*gFrameRequest)) gFrameRequest = tick;
}

std::optional<uint32_t> takeFrameRequest() {
    std::optional<uint32_t> taken = gFrameRequest;
    gFrameRequest.reset();
    return taken;
}
