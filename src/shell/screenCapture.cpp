/*
 * Locks the screen surface and copies it pixel by pixel into a 640x480 picture, widening each
 * channel to eight bits.
 */
#include "shell/screenCapture.h"

#include <SDL/SDL.h>

#include <cstdint>

#include "gfx/screen.h"

namespace {

// Widens one pixel of the screen's format back to 0x00RRGGBB (the low bits as the high ones).
uint32_t widen(uint32_t value, const SDL_PixelFormat* f) {
    auto channel = [value](uint32_t mask, uint8_t shift, uint8_t loss) {
        uint32_t v = ((value & mask) >> shift) << loss;
        // With five bits (loss 3), 0x1f becomes 0xf8, and 0xf8 >> 5 adds 7 to give 0xff, so full
        // brightness stays full.
        return loss ? v | (v >> (8 - loss)) : v;
    };
    return channel(f->Rmask, f->Rshift, f->Rloss) << 16 | channel(f->Gmask, f->Gshift, f->Gloss) << 8 |
           channel(f->Bmask, f->Bshift, f->Bloss);
}

}  // namespace

void captureScreen(Pix& out) {
    SDL_Surface* s = theVideo.screenSurface;
    createPix(out, 640, 480);
    // The picture is made before this test, so the caller has one even without a surface.
    if (!s || SDL_LockSurface(s) < 0) return;
    const int bytes = s->format->BytesPerPixel;
    for (int y = 0; y < 480 && y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < 640 && x < s->w; ++x) {
            uint32_t value =
                bytes == 4 ? reinterpret_cast<const uint32_t*>(row)[x] : reinterpret_cast<const uint16_t*>(row)[x];
            out.pixels[y * 640 + x] = widen(value, s->format);
        }
    }
    SDL_UnlockSurface(s);
}
