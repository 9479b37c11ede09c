// Pictures in memory (0x00RRGGBB, 32 bits a pixel, rows without gaps) and the operations that
// draw them onto each other and onto the screen.
#pragma once
#include <cstdint>

struct SDL_Surface;

struct Pix {
    void* raw = nullptr;         // the owned block
    uint32_t* pixels = nullptr;  // first pixel, raw aligned up to 16 bytes
    int width = 0;
    int height = 0;
};

struct Pix8 {
    void* raw = nullptr;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

constexpr uint32_t COLOUR_KEY = 0;

// How blit puts a picture down: copied, with COLOUR_KEY pixels skipped, or blended by alpha. A
// value outside the enumerators (read from data) is logged and draws nothing.
enum BlitType : int { BLIT_OPAQUE = 1, BLIT_KEYED = 2, BLIT_BLEND = 3 };
// How clearRect fills: solid, or blended by alpha; other values are logged and fill nothing.
enum ClearType : int { CLEAR_SOLID = 1, CLEAR_BLEND = 3 };

// Blocks come from the debug allocator (zero-filled), accounted to "include/gfx". A width or
// height below 1, or a block too large to address, is the fatal "Internal error !": the
// allocator's own stop, like running out of memory. Callers that take sizes from data check them
// first and hand back an error of their own.
void createPix(Pix& pix, int width, int height);
// Whether createPix can make a picture of that size: what a caller with sizes from data checks
// first, so that a size the allocator refuses is an error of the data, not the allocator's stop.
bool pixSizeAllowed(int width, int height);
void freePix(Pix& pix);
void createPix8(Pix8& pix, int width, int height);
void freePix8(Pix8& pix);

// A picture owned by one scope (a function, a test, a loader on its way to a record): freed when
// the holder goes, unless release() handed it on. Records whose layout is fixed keep a plain Pix.
template <class P, void (*FREE)(P&)>
class PictureHolder {
public:
    PictureHolder() = default;
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;
    PictureHolder(PictureHolder&& other) noexcept : pix(other.release()) {}
    PictureHolder& operator=(PictureHolder&& other) noexcept {
        if (this != &other) {
            FREE(pix);
            pix = other.release();
        }
        return *this;
    }
    ~PictureHolder() { FREE(pix); }

    // Gives the picture away; the holder is then empty.
    P release() {
        P taken = pix;
        pix = P{};
        return taken;
    }

    P pix;
};
using PixHolder = PictureHolder<Pix, freePix>;
using Pix8Holder = PictureHolder<Pix8, freePix8>;

void blit(const Pix& src, int x, int y, Pix& dst, BlitType type, float alpha);
void clearRect(uint32_t colour, int x, int y, int w, int h, Pix& dst, ClearType type, float alpha);
// Note the order: both x, then both y. Both ends are drawn; pixels outside dst are skipped.
void drawLine(int x0, int x1, int y0, int y1, uint32_t colour, Pix& dst);

// Block copy by the strategy theSetup selects: useSimd -> simdCopy, else 64-byte blocks.
void fastCopy(const void* src, void* dst, int bytes);
// Streaming copy: non-temporal 16-byte stores after aligning the destination.
void simdCopy(const void* src, void* dst, int bytes);
// The 64-byte block copy (eight 8-byte loads, then eight 8-byte stores).
void blockCopy64(const void* src, void* dst, int bytes);

// The two 256-entry blend tables, rebuilt by every blending blit and clearRect.
extern uint8_t alphaTable[256];
extern uint8_t inverseTable[256];

// One 0x00RRGGBB pixel in the 16-bit screen formats.
inline uint16_t toRgb555(uint32_t p) { return uint16_t(((p >> 9) & 0x7c00) | ((p >> 6) & 0x3e0) | ((p >> 3) & 0x1f)); }
inline uint16_t toRgb565(uint32_t p) { return uint16_t(((p >> 8) & 0xf800) | ((p >> 5) & 0x7e0) | ((p >> 3) & 0x1f)); }

// Rows into 16-bit destinations: a destination not on a 4-byte boundary gets one single
// 16-bit store first, then pairs go out as 32-bit stores, then a last single pixel.
void convertRow565(const uint32_t* src, uint16_t* dst, int count);
void convertRow555(const uint32_t* src, uint16_t* dst, int count);

// Presentation onto theVideo.screenSurface (gfx/screen.h): converts to the screen's format,
// draws the software cursor and flips. presentSurface does the same for a back buffer that is
// itself a video surface.
void presentPix(const Pix& pix, int x, int y);
void presentSurface(SDL_Surface* surface);
// Keyed draw of pix onto a locked surface in that surface's own format (theVideo.screenFormat
// decides between RGB555 and RGB565 for 16-bit surfaces).
void drawCursor(const Pix& pix, int x, int y, SDL_Surface* surface);
