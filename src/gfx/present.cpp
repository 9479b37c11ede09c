// The last step of a frame: the back buffer goes onto the screen surface in the screen's
// format, the software cursor on top, then the flip.
#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "gfx/clip.h"
#include "gfx/gfx.h"
#include "gfx/pixelRows.h"
#include "gfx/screen.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "input/eventSource.h"

namespace {

// A destination off a 4-byte boundary gets its first pixel alone; the rest goes in pairs.
template <uint16_t (*convert)(uint32_t), void (*pairs)(const uint32_t*, uint16_t*, int)>
void convertRow(const uint32_t* src, uint16_t* dst, int count) {
    if (count <= 0) return;
    if (reinterpret_cast<uintptr_t>(dst) & 2) {
        *dst++ = convert(*src++);
        --count;
    }
    pairs(src, dst, count);
}

uint8_t* surfaceRow(SDL_Surface* s, int y) { return static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch; }

// The bytes a pixel of the screen takes, as presentation writes it; 0 when the surface does not
// have that size (nothing is written then).
int screenBytesPerPixel(SDL_Surface* s) {
    int expected = theSetup.bitsPerPixel == 32 ? 4 : 2;
    return s->format->BytesPerPixel == expected ? expected : 0;
}

void copyRowsToScreen(const Pix& pix, int y, const ClipSpan& c, SDL_Surface* s) {
    bool block = theSetup.useSimd == 1 || theSetup.useMmx == 1;
    for (int r = c.rowFirst; r < c.rowEnd; ++r) {
        const uint32_t* src = pix.pixels + size_t(r) * pix.width + c.sx0;
        auto* dst = reinterpret_cast<uint32_t*>(surfaceRow(s, y + r)) + c.dx0;
        if (block) fastCopy(src, dst, c.n * 4);
        else for (int i = 0; i < c.n; ++i) dst[i] = src[i];
    }
}

void convertRowsToScreen(const Pix& pix, int y, const ClipSpan& c, SDL_Surface* s) {
    auto convert = theVideo.screenFormat == SCREEN_RGB555 ? convertRow555 : convertRow565;
    for (int r = c.rowFirst; r < c.rowEnd; ++r) {
        const uint32_t* src = pix.pixels + size_t(r) * pix.width + c.sx0;
        auto* dst = reinterpret_cast<uint16_t*>(surfaceRow(s, y + r)) + c.dx0;
        convert(src, dst, c.n);
    }
}

// Takes at most one pending motion event; the pointer position it carries wins.
void drawSoftCursor(SDL_Surface* s) {
    if (theSetup.softCursor != 1 || mouseHidden != 0) return;
    int x = theMouse ? theMouse->x : 0;
    int y = theMouse ? theMouse->y : 0;
    SDL_Event event;
    if (kwTakeMotionEvent(&event) == 1) {
        x = event.motion.x;
        y = event.motion.y;
        if (theMouse) {
            theMouse->x = x;
            theMouse->y = y;
        }
    }
    drawCursor(theVideo.cursorPix, x, y, s);
}

// Lock, cursor, unlock, flip; returns false (and shows nothing) when the lock fails.
bool lockScreen(SDL_Surface* s) {
    if (SDL_LockSurface(s) < 0) {
        SDL_UnlockSurface(s);
        return false;
    }
    return true;
}

void finishFrame(SDL_Surface* s) {
    drawSoftCursor(s);
    SDL_UnlockSurface(s);
    flipScreen();
}

}  // namespace

void convertRow565(const uint32_t* src, uint16_t* dst, int count) {
    convertRow<toRgb565, convertPairs565>(src, dst, count);
}
void convertRow555(const uint32_t* src, uint16_t* dst, int count) {
    convertRow<toRgb555, convertPairs555>(src, dst, count);
}

void presentPix(const Pix& pix, int x, int y) {
    SDL_Surface* s = theVideo.screenSurface;
    if (!s || !pix.pixels) return;
    ClipSpan c;
    if (!clipPlacement(pix.width, pix.height, x, y, s->w, s->h, c)) return;
    if (!lockScreen(s)) return;
    int bytes = screenBytesPerPixel(s);
    if (bytes == 4) copyRowsToScreen(pix, y, c, s);
    else if (bytes == 2) convertRowsToScreen(pix, y, c, s);
    finishFrame(s);
}

void presentSurface(SDL_Surface* surface) {
    SDL_Surface* s = theVideo.screenSurface;
    if (!s) return;
    // The 32-bit screen can be its own back buffer; blitting it onto itself would change nothing.
    if (surface && surface != s) SDL_BlitSurface(surface, nullptr, s, nullptr);
    if (!lockScreen(s)) return;
    finishFrame(s);
}

void drawCursor(const Pix& pix, int x, int y, SDL_Surface* surface) {
    if (!surface || !surface->pixels || !pix.pixels) return;
    ClipSpan c;
    if (!clipPlacement(pix.width, pix.height, x, y, surface->w, surface->h, c)) return;
    int bytes = surface->format->BytesPerPixel;
    auto convert = theVideo.screenFormat == SCREEN_RGB555 ? toRgb555 : toRgb565;
    for (int r = c.rowFirst; r < c.rowEnd; ++r) {
        const uint32_t* src = pix.pixels + size_t(r) * pix.width + c.sx0;
        uint8_t* row = surfaceRow(surface, y + r);
        for (int i = 0; i < c.n; ++i) {
            uint32_t p = src[i];
            if (p == COLOUR_KEY) continue;
            if (bytes == 4) reinterpret_cast<uint32_t*>(row)[c.dx0 + i] = p;
            else if (bytes == 2) reinterpret_cast<uint16_t*>(row)[c.dx0 + i] = convert(p);
        }
    }
}
