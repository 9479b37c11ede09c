#include "shell/shadowScreen.h"

namespace {
SDL_Surface* gShadow = nullptr;
SDL_Surface* gReal = nullptr;

SDL_Surface* openShadowMode(int width, int height, uint32_t flags) {
    gReal = SDL_SetVideoMode(width, height, 16, flags);
    if (!gReal) gReal = SDL_SetVideoMode(width, height, 32, flags);
    if (!gReal) return nullptr;
    gShadow = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 15, 0x7c00, 0x3e0, 0x1f, 0);
    return gShadow;
}
}  // namespace

SDL_Surface* openVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) {
    closeVideoMode();
    if (bitsPerPixel == 15) return openShadowMode(width, height, flags);
    gReal = SDL_SetVideoMode(width, height, bitsPerPixel, flags);
    return gReal;
}

int flipScreen(SDL_Surface* surface) {
    if (surface && surface == gShadow) {
        if (SDL_BlitSurface(gShadow, nullptr, gReal, nullptr) < 0) return -1;
        return SDL_Flip(gReal);
    }
    return SDL_Flip(surface);
}

SDL_Surface* displaySurface(SDL_Surface* surface) {
    return surface && surface == gShadow ? gReal : surface;
}

void closeVideoMode() {
    if (gShadow) SDL_FreeSurface(gShadow);
    gShadow = nullptr;
    gReal = nullptr;
}
