/*
 * Zeroes the whole event first, so unset fields such as modifiers stay empty.
 */
#include "support/keyEvent.h"

SDL_Event keyEvent(SDLKey sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}
