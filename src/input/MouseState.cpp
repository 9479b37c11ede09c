/*
 * Reads wheel turns from the last button number and switches the pointer's visibility, ignoring
 * repeated hide or show calls.
 */
#include "input/MouseState.h"

#include <SDL/SDL.h>

#include "input/SetupSettings.h"

MouseState* theMouse = nullptr;
int lastPressedButton = 0;
int mouseHidden = 0;

int wheelStep() {
    if (lastPressedButton == 5) return -1;
    if (lastPressedButton == 4) return 1;
    return 0;
}

// Until lastPressedButton changes, wheelStep reports the same turn on each call.
void clearWheel() { lastPressedButton = 0; }

void hideMouse() {
    if (mouseHidden != 0) return;
    mouseHidden = 1;
    if (theSetup.softCursor != 1) SDL_ShowCursor(0);
}

void showMouse() {
    if (mouseHidden != 1) return;
    mouseHidden = 0;
    if (theSetup.softCursor != 1) SDL_ShowCursor(1);
}
