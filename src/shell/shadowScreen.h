// The screen surface the program draws on. The media layer has no 15-bit mode, so at 15 bits the
// real screen is opened at 16 (else 32) bits and the program gets an RGB555 surface of its own
// instead, which flipScreen copies onto the real screen (converting) before each flip.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

// SDL_SetVideoMode, with the RGB555 stand-in at 15 bits. Null when the mode cannot be set.
SDL_Surface* openVideoMode(int width, int height, int bitsPerPixel, uint32_t flags);
// Shows what was drawn on a surface from openVideoMode; the stand-in is copied first.
int flipScreen(SDL_Surface* surface);
// The surface on the display behind `surface` (itself unless it is the stand-in).
SDL_Surface* displaySurface(SDL_Surface* surface);
// Frees the stand-in, if any (the real screen belongs to the media layer).
void closeVideoMode();
