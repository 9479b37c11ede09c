#include "input/keyState.h"

#include <SDL/SDL.h>

#include <cstring>

namespace {
uint8_t gScripted[SDLK_LAST] = {};
uint8_t gNoMediaLayer[SDLK_LAST] = {};  // stands in while the media layer has no array to give
bool gUseScripted = false;

uint8_t* activeArray() {
    if (gUseScripted) return gScripted;
    // The media layer hands out its own array; it stays valid for the whole run.
    int count = 0;
    uint8_t* media = SDL_GetKeyState(&count);
    return media && count >= SDLK_LAST ? media : gNoMediaLayer;
}

bool inRange(int sym) { return sym >= 0 && sym < SDLK_LAST; }
}  // namespace

const uint8_t* kwKeyState() { return activeArray(); }

void clearKeyState(int sym) {
    if (inRange(sym)) activeArray()[sym] = 0;
}

void clearAllKeyStates() { std::memset(activeArray(), 0, SDLK_LAST); }

void useScriptedKeyState(bool on) {
    gUseScripted = on;
    std::memset(gScripted, 0, sizeof gScripted);
}

void setScriptedKey(int sym, int down) {
    if (inRange(sym)) gScripted[sym] = down ? 1 : 0;
}
