/*
 * Answers time queries from an installed clock function, or from SDL's ticks while none is set.
 */
#include "shell/clock.h"

#include <SDL/SDL.h>

namespace {
uint32_t (*gClock)() = nullptr;
}

uint32_t kwTicks() { return gClock ? gClock() : SDL_GetTicks(); }

void setClock(uint32_t (*clock)()) { gClock = clock; }
