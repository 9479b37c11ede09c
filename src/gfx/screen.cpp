#include "gfx/screen.h"

#include <SDL.h>

#include "base/newCount.h"

VideoState theVideo;

namespace {
void (*gPresentHook)() = nullptr;
}

void setPresentHook(void (*hook)()) { gPresentHook = hook; }

void flipScreen() {
    // Showing a picture may load and run the window system's drivers; their blocks are not ours.
    UncountedNews mediaLayer;
    SDL_Surface* shown = theVideo.displaySurface;
    if (shown && shown != theVideo.screenSurface) {
        SDL_BlitSurface(theVideo.screenSurface, nullptr, shown, nullptr);
        SDL_Flip(shown);
    } else if (theVideo.screenSurface) {
        SDL_Flip(theVideo.screenSurface);
    }
    if (gPresentHook) gPresentHook();
}
