// Keyboard events as the event loop hands them on, for tests that press keys without an event queue.
#pragma once
#include <SDL/SDL.h>

// A key-down (down) or key-up event for this symbol, with no modifiers and no character.
SDL_Event keyEvent(SDLKey sym, bool down);
