// The browser's media layer, video part: the SDL 1.2 surface calls the program makes, on plain
// memory surfaces in exactly the formats it asks for (so every pixel the engine writes is the one
// the desktop writes), and a flip that copies the screen into the page's canvas and lets the
// browser show it before the program goes on.
#include <SDL/SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/newCount.h"
#include "gfx/screen.h"
#include "shell/web/webPage.h"
#include "shell/web/webVideo.h"

namespace {

struct WebSurface {
    SDL_Surface surface;
    SDL_PixelFormat format;
    bool ownsPixels;
};

SDL_Surface* gScreen = nullptr;
std::vector<uint8_t> gRgba;  // the screen as the canvas takes it: R, G, B, A bytes
SDL_VideoInfo gInfo;
bool gScripted = false;
double gLastYieldMs = 0;
constexpr double SCRIPTED_YIELD_MS = 20;  // how long a scripted run keeps the page without a turn

int shiftOf(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int lossOf(uint32_t mask) {
    int bits = 0;
    for (mask >>= shiftOf(mask); mask & 1; mask >>= 1) ++bits;
    return 8 - bits;
}

void setFormat(SDL_PixelFormat& f, int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    std::memset(&f, 0, sizeof f);
    f.BitsPerPixel = Uint8(bits);
    f.BytesPerPixel = Uint8(bits <= 8 ? 1 : bits <= 16 ? 2 : 4);
    f.Rmask = r;
    f.Gmask = g;
    f.Bmask = b;
    f.Amask = a;
    f.Rshift = Uint8(shiftOf(r));
    f.Gshift = Uint8(shiftOf(g));
    f.Bshift = Uint8(shiftOf(b));
    f.Ashift = Uint8(shiftOf(a));
    f.Rloss = Uint8(lossOf(r));
    f.Gloss = Uint8(lossOf(g));
    f.Bloss = Uint8(lossOf(b));
    f.Aloss = Uint8(a ? lossOf(a) : 8);
    f.alpha = 255;
}

// Depths other than 15 and 16 are 32-bit ARGB, the layout the drawing code writes.
void defaultMasks(int bits, uint32_t& r, uint32_t& g, uint32_t& b) {
    if (bits == 15) {
        r = 0x7c00, g = 0x3e0, b = 0x1f;
    } else if (bits == 16) {
        r = 0xf800, g = 0x7e0, b = 0x1f;
    } else {
        r = 0xff0000, g = 0xff00, b = 0xff;
    }
}

SDL_Surface* makeSurface(int w, int h, int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, void* pixels,
                         int pitch) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
    auto* made = static_cast<WebSurface*>(std::calloc(1, sizeof(WebSurface)));
    if (!made) return nullptr;
    if (!r && !g && !b) defaultMasks(bits, r, g, b);
    setFormat(made->format, bits, r, g, b, a);
    SDL_Surface& s = made->surface;
    s.format = &made->format;
    s.w = w;
    s.h = h;
    s.pitch = Uint16(pitch ? pitch : w * made->format.BytesPerPixel);
    s.pixels = pixels ? pixels : std::calloc(size_t(s.pitch) * size_t(h), 1);
    made->ownsPixels = pixels == nullptr;
    s.clip_rect = SDL_Rect{0, 0, Uint16(w), Uint16(h)};
    s.refcount = 1;
    if (!s.pixels) {
        std::free(made);
        return nullptr;
    }
    return &s;
}

uint32_t readPixel(const SDL_Surface* s, int x, int y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
    if (s->format->BytesPerPixel == 4) return reinterpret_cast<const uint32_t*>(row)[x];
    if (s->format->BytesPerPixel == 2) return reinterpret_cast<const uint16_t*>(row)[x];
    return row[x];
}

// One channel widened to 8 bits, the low bits repeating the high ones.
uint32_t channel(uint32_t value, uint32_t mask, int shift, int loss) {
    uint32_t v = ((value & mask) >> shift) << loss;
    return loss ? (v | (v >> (8 - loss))) & 0xff : v;
}

uint32_t toArgb(uint32_t value, const SDL_PixelFormat* f) {
    return channel(value, f->Rmask, f->Rshift, f->Rloss) << 16 | channel(value, f->Gmask, f->Gshift, f->Gloss) << 8 |
           channel(value, f->Bmask, f->Bshift, f->Bloss);
}

uint32_t fromArgb(uint32_t argb, const SDL_PixelFormat* f) {
    uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return ((r >> f->Rloss) << f->Rshift) | ((g >> f->Gloss) << f->Gshift) | ((b >> f->Bloss) << f->Bshift);
}

void writePixel(SDL_Surface* s, int x, int y, uint32_t value) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
    if (s->format->BytesPerPixel == 4)
        reinterpret_cast<uint32_t*>(row)[x] = value;
    else if (s->format->BytesPerPixel == 2)
        reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value);
    else
        row[x] = uint8_t(value);
}

bool sameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

}  // namespace

void setScriptedPacing(bool scripted) { gScripted = scripted; }

extern "C" {

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    if (bpp != 16 && bpp != 32) bpp = 32;
    SDL_Surface* screen = makeSurface(width, height, bpp, 0, 0, 0, 0, nullptr, 0);
    if (!screen) return nullptr;
    screen->flags = flags & (SDL_FULLSCREEN | SDL_DOUBLEBUF);
    if (gScreen) SDL_FreeSurface(gScreen);
    gScreen = screen;
    {
        UncountedNews mediaLayer;  // the canvas's copy is the media layer's, kept to the end
        gRgba.assign(size_t(width) * size_t(height) * 4, 0xff);
    }
    pageSetCanvasSize(width, height);
    // A picture shown here already waits for the browser's next animation frame, which is the
    // display's own pace; a second pace on the clock would make it miss frames.
    setFramePacing(nullptr, nullptr);
    return screen;
}

SDL_Surface* SDL_GetVideoSurface(void) { return gScreen; }

const SDL_VideoInfo* SDL_GetVideoInfo(void) {
    std::memset(&gInfo, 0, sizeof gInfo);
    gInfo.current_w = gScreen ? gScreen->w : 640;
    gInfo.current_h = gScreen ? gScreen->h : 480;
    return &gInfo;
}

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 r, Uint32 g, Uint32 b,
                                  Uint32 a) {
    SDL_Surface* s = makeSurface(width, height, depth, r, g, b, a, nullptr, 0);
    if (s) s->flags = flags & SDL_HWSURFACE;
    return s;
}

SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, Uint32 r, Uint32 g,
                                      Uint32 b, Uint32 a) {
    return pixels ? makeSurface(width, height, depth, r, g, b, a, pixels, pitch) : nullptr;
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (!surface) return;
    if (surface == gScreen) gScreen = nullptr;
    auto* made = reinterpret_cast<WebSurface*>(surface);
    if (made->ownsPixels) std::free(surface->pixels);
    std::free(made);
}

int SDL_LockSurface(SDL_Surface* surface) { return surface ? 0 : -1; }
void SDL_UnlockSurface(SDL_Surface*) {}

// Copies with conversion between any two of the formats above; the rectangles are clipped to
// both surfaces.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    if (!src || !dst) return -1;
    int sx = srcRect ? srcRect->x : 0, sy = srcRect ? srcRect->y : 0;
    int w = srcRect ? srcRect->w : src->w, h = srcRect ? srcRect->h : src->h;
    int dx = dstRect ? dstRect->x : 0, dy = dstRect ? dstRect->y : 0;
    if (dx < 0) sx -= dx, w += dx, dx = 0;
    if (dy < 0) sy -= dy, h += dy, dy = 0;
    if (sx < 0) dx -= sx, w += sx, sx = 0;
    if (sy < 0) dy -= sy, h += sy, sy = 0;
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx + w > dst->w) w = dst->w - dx;
    if (dy + h > dst->h) h = dst->h - dy;
    if (w <= 0 || h <= 0) return 0;
    const bool same = sameFormat(src->format, dst->format);
    for (int y = 0; y < h; ++y) {
        if (same) {
            const int bytes = src->format->BytesPerPixel;
            std::memcpy(static_cast<uint8_t*>(dst->pixels) + size_t(dy + y) * dst->pitch + size_t(dx) * bytes,
                        static_cast<const uint8_t*>(src->pixels) + size_t(sy + y) * src->pitch + size_t(sx) * bytes,
                        size_t(w) * bytes);
            continue;
        }
        for (int x = 0; x < w; ++x)
            writePixel(dst, dx + x, dy + y, fromArgb(toArgb(readPixel(src, sx + x, sy + y), src->format), dst->format));
    }
    return 0;
}

int SDL_FillRect(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour) {
    if (!dst) return -1;
    int x0 = rect ? rect->x : 0, y0 = rect ? rect->y : 0;
    int x1 = rect ? x0 + rect->w : dst->w, y1 = rect ? y0 + rect->h : dst->h;
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < dst->h; ++y)
        for (int x = x0 < 0 ? 0 : x0; x < x1 && x < dst->w; ++x) writePixel(dst, x, y, colour);
    return 0;
}

int SDL_Flip(SDL_Surface* screen) {
    if (!screen || screen != gScreen) return 0;
    const SDL_PixelFormat* f = screen->format;
    uint8_t* out = gRgba.data();
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x, out += 4) {
            uint32_t argb = toArgb(readPixel(screen, x, y), f);
            out[0] = uint8_t(argb >> 16);
            out[1] = uint8_t(argb >> 8);
            out[2] = uint8_t(argb);
        }
    }
    pageShowPicture(gRgba.data(), screen->w, screen->h);
    if (!gScripted) {
        pageWaitForPaint();
    } else if (pageNowMs() - gLastYieldMs >= SCRIPTED_YIELD_MS) {
        pageYield();
        gLastYieldMs = pageNowMs();
    }
    return 0;
}

void SDL_UpdateRect(SDL_Surface* screen, Sint32, Sint32, Uint32, Uint32) { SDL_Flip(screen); }

void SDL_WM_SetCaption(const char* title, const char*) {
    if (title) pageTitle(title);
}

void SDL_WM_SetIcon(SDL_Surface*, Uint8*) {}

}  // extern "C"

// The page's pointer: shown unless the program hides it or sets a shape with no visible pixel.
namespace {
struct WebCursor {
    SDL_Cursor cursor;
    bool blank;
};
WebCursor gSystemCursor{};
WebCursor* gCursor = &gSystemCursor;
int gCursorShown = 1;

void showPointer() { pageShowCursor(gCursorShown && !gCursor->blank); }
}  // namespace

extern "C" {

int SDL_ShowCursor(int toggle) {
    if (toggle == SDL_ENABLE || toggle == SDL_DISABLE) {
        gCursorShown = toggle;
        showPointer();
    }
    return gCursorShown;
}

SDL_Cursor* SDL_CreateCursor(Uint8* data, Uint8* mask, int w, int h, int hotX, int hotY) {
    auto* made = static_cast<WebCursor*>(std::calloc(1, sizeof(WebCursor)));
    if (!made) return nullptr;
    made->cursor.area = SDL_Rect{0, 0, Uint16(w), Uint16(h)};
    made->cursor.hot_x = Sint16(hotX);
    made->cursor.hot_y = Sint16(hotY);
    made->blank = true;
    for (int i = 0; data && mask && i < (w + 7) / 8 * h; ++i)
        if (data[i] | mask[i]) made->blank = false;
    return &made->cursor;
}

SDL_Cursor* SDL_GetCursor(void) { return &gCursor->cursor; }

void SDL_SetCursor(SDL_Cursor* cursor) {
    if (!cursor) return;
    gCursor = reinterpret_cast<WebCursor*>(cursor);
    showPointer();
}

void SDL_FreeCursor(SDL_Cursor* cursor) {
    if (!cursor || cursor == &gSystemCursor.cursor) return;
    if (cursor == &gCursor->cursor) SDL_SetCursor(&gSystemCursor.cursor);
    std::free(cursor);
}

// The window's icon is the page's business: no picture file is read for it.
SDL_RWops* SDL_RWFromFile(const char*, const char*) { return nullptr; }
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops*, int) { return nullptr; }

}  // extern "C"
