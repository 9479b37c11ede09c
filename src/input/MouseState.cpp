/*
 * Hides and shows the pointer by swapping cursor shapes, and reads wheel turns out of the last
 * button number. hideMouse and showMouse act only when mouseHidden really changes, and reach
 * showSystemPointer unless softCursor is 1.
 */
#include "input/MouseState.h"

#include <SDL/SDL.h>

#include "base/newCount.h"
#include "input/SetupSettings.h"

MouseState* theMouse = nullptr;
int lastPressedButton = 0;
int mouseHidden = 0;

namespace {
SDL_Cursor* gNormalShape = nullptr;
SDL_Cursor* gBlankShape = nullptr;
}  // namespace

void showSystemPointer(bool visible) {
    UncountedNews mediaLayer;
    // Must come before the blank shape is first set: SDL_GetCursor returns the active cursor,
    // which would then be the blank one.
    if (!gNormalShape) gNormalShape = SDL_GetCursor();
    if (visible) {
        if (gNormalShape) SDL_SetCursor(gNormalShape);
        return;
    }
    if (!gBlankShape) {
        Uint8 none[8] = {};  // 8 x 8 pixels, every one transparent
        gBlankShape = SDL_CreateCursor(none, none, 8, 8, 0, 0);
    }
    if (gBlankShape) SDL_SetCursor(gBlankShape);
}

void releasePointerShapes() {
    UncountedNews mediaLayer;
    if (gBlankShape) {
        if (gNormalShape) SDL_SetCursor(gNormalShape);
        SDL_FreeCursor(gBlankShape);
    }
    // With both null, the next showSystemPointer call fetches and builds the shapes afresh.
    gBlankShape = nullptr;
    gNormalShape = nullptr;
}

int wheelStep() {
    if (lastPressedButton == 5) return -1;
    if (lastPressedButton == 4) return 1;
    return 0;
}

void clearWheel() { lastPressedButton = 0; }

void hideMouse() {
    if (mouseHidden != 0) return;
    mouseHidden = 1;
    if (theSetup.softCursor != 1) showSystemPointer(false);
}

void showMouse() {
    if (mouseHidden != 1) return;
    mouseHidden = 0;
    if (theSetup.softCursor != 1) showSystemPointer(true);
}
