/*
 * Chooses the time source anew at each reading: the clock set by setClock if there is one, else
 * gMediaClock, which falls back to monotonicTicks and so is never null.
 */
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
}  // namespace

uint32_t kwTicks() { return gClock ? gClock() : gMediaClock(); }

void setClock(uint32_t (*clock)()) { gClock = clock; }

void setMediaClock(uint32_t (*clock)()) { gMediaClock = clock ? clock : monotonicTicks; }
