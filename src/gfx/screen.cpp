#include "gfx/screen.h"

#include <SDL.h>

VideoState theVideo;

void flipScreen() {
    SDL_Surface* shown = theVideo.displaySurface;
    if (shown && shown != theVideo.screenSurface) {
        SDL_BlitSurface(theVideo.screenSurface, nullptr, shown, nullptr);
        SDL_Flip(shown);
    } else if (theVideo.screenSurface) {
        SDL_Flip(theVideo.screenSurface);
    }
}
