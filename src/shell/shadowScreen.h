// The 640x480 mode. The media layer has no 15-bit mode, so at 15 bits the real screen is opened
// at 16 (else 32) bits and the program draws on an RGB555 surface of its own, which the flip
// (gfx/screen.h) copies onto the real screen, converting.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

// SDL_SetVideoMode with the RGB555 stand-in at 15 bits. Returns the surface the program draws
// on (null when no mode could be set) and the one really shown in *shown (null when it is the
// same surface).
SDL_Surface* openVideoMode(int width, int height, int bitsPerPixel, uint32_t flags, SDL_Surface** shown);
// Frees the stand-in, if any (the real screen belongs to the media layer).
void closeVideoMode();
