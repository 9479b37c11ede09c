#include "shell/shadowScreen.h"

#include "gfx/screen.h"

namespace {
SDL_Surface* gShadow = nullptr;
}

SDL_Surface* openVideoMode(int width, int height, int bitsPerPixel, uint32_t flags, SDL_Surface** shown) {
    closeVideoMode();
    *shown = nullptr;
    if (bitsPerPixel != 15) return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
    SDL_Surface* real = SDL_SetVideoMode(width, height, 16, flags);
    if (!real) real = SDL_SetVideoMode(width, height, 32, flags);
    if (!real) return nullptr;
    // Five bits for each channel: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
    gShadow = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 15, 0x7c00, 0x3e0, 0x1f, 0);
    if (!gShadow) return nullptr;
    *shown = real;
    return gShadow;
}

void closeVideoMode() {
    forgetShownPicture();  // a new mode's first picture is shown whatever the last one was
    if (gShadow) SDL_FreeSurface(gShadow);
    gShadow = nullptr;
}
