/*
 * Allocates pictures and copies, blends, fills and draws lines on them. Blits and fills are first
 * clipped to the destination, then handed row by row to a row operation chosen by type and alpha.
 * Blending goes through two shared tables that hold one alpha at a time, so prepareBlend has to
 * run before the rows of each blend.
 */
#include "gfx/gfx.h"
#include "gfx/lineWalk.h"

#include <cstddef>
#include <cstring>

#include "base/debug.h"
#include "gfx/clip.h"
#include "gfx/pixelRows.h"
#include "input/SetupSettings.h"

uint8_t alphaTable[256];
uint8_t inverseTable[256];

namespace {

// Picture blocks are accounted to the pictures' header, not to this file.
constexpr const char* PIX_ACCOUNT = "include/gfx";

// Width x height x bytesPerPixel + 32 spare bytes for the alignment; fatal when it cannot be had.
void* allocatePixels(int width, int height, int bytesPerPixel, void** raw, int line) {
    if (width < 1 || height < 1) kwFatalAt(PIX_ACCOUNT, line, "Internal error !");
    // width * height stays below 2^62; the block must be addressable with an int.
    if (int64_t(width) * height > (INT32_MAX - 32) / bytesPerPixel) kwFatalAt(PIX_ACCOUNT, line, "Internal error !");
    int64_t bytes = int64_t(width) * height * bytesPerPixel + 32;
    *raw = mallocDebug(int(bytes), line, PIX_ACCOUNT);
    uintptr_t p = reinterpret_cast<uintptr_t>(*raw);
    // Rounds up to a multiple of 16: an address ending in 0x08 moves to 0x10. This uses at most 15
    // of the 32 spare bytes. The unrounded address stays in *raw, because that is the one to free.
    return reinterpret_cast<void*>((p + 15) & ~uintptr_t(15));
}

}  // namespace

bool pixSizeAllowed(int width, int height) {
    // Must stay the same limit as in allocatePixels at 4 bytes a pixel: 536870903 pixels, so 23170
    // x 23170 passes and 23171 x 23171 does not.
    return width >= 1 && height >= 1 && int64_t(width) * height <= (INT32_MAX - 32) / 4;
}

namespace {

bool blockCopyChosen() { return theSetup.useSimd == 1 || theSetup.useMmx == 1; }

void copyPixels(uint32_t* dst, const uint32_t* src, int count) {
    if (blockCopyChosen()) {
        // The byte count fits an int because createPix refuses larger pictures.
        fastCopy(src, dst, count * 4);
    } else {
        for (int i = 0; i < count; ++i) dst[i] = src[i];
    }
}

// trunc(alpha * i) and trunc(i * (1 - alpha)), in single precision.
void buildBlendTables(float alpha) {
    float inverse = 1.0f - alpha;
    for (int i = 0; i < 256; ++i) {
        // Both products are cut, not rounded, so the two parts of a channel add up to at most 255.
        // At alpha 0.5 both tables give 127 for 255, and white blended on white becomes 254.
        alphaTable[i] = uint8_t(int(alpha * float(i)));
        inverseTable[i] = uint8_t(int(float(i) * inverse));
    }
}

// The sums need no clamping, as no channel can carry into the next; the top byte comes out zero.
// With alpha 0.25, 100 over 200 gives 25 + 150 = 175.
inline uint32_t blendPixel(uint32_t d, uint32_t s) {
    uint32_t r = inverseTable[(d >> 16) & 0xff] + alphaTable[(s >> 16) & 0xff];
    uint32_t g = inverseTable[(d >> 8) & 0xff] + alphaTable[(s >> 8) & 0xff];
    uint32_t b = inverseTable[d & 0xff] + alphaTable[s & 0xff];
    return (r << 16) | (g << 8) | b;
}

void blendRow(uint32_t* dst, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = blendPixel(dst[i], src[i]);
}

void blendRowColour(uint32_t* dst, uint32_t colour, int count) {
    for (int i = 0; i < count; ++i) dst[i] = blendPixel(dst[i], colour);
}

// Most alphas have 16-bit fixed-point multipliers that reproduce both tables exactly; the rows
// are then blended many pixels at a time. Otherwise the tables are used pixel by pixel.
struct BlendMultipliers {
    int alpha;
    int inverse;
    bool usable() const { return alpha >= 0 && inverse >= 0; }
};

BlendMultipliers prepareBlend(float alpha) {
    // The tables come first: findBlendMultiplier is given them to match, and blendRow and
    // blendRowColour read them when no multiplier fits.
    buildBlendTables(alpha);
    return {findBlendMultiplier(alphaTable, alpha), findBlendMultiplier(inverseTable, 1.0f - alpha)};
}

void fillRow(uint32_t* dst, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) dst[i] = value;
}

// Calls row(dstRow, srcRow, n) for every row of src that lands on dst.
template <class RowOp>
void forEachRow(const Pix& src, int x, int y, Pix& dst, RowOp row) {
    if (!src.pixels || !dst.pixels) return;
    ClipSpan c;
    if (!clipPlacement(src.width, src.height, x, y, dst.width, dst.height, c)) return;
    for (int r = c.rowFirst; r < c.rowEnd; ++r) {
        // Rows have no gaps, so the width is also the row stride. A 100 x 50 source at (-10, -5)
        // on 640 x 480 starts at its column 10 and row 5, and lands 90 pixels wide from
        // destination row 0.
        const uint32_t* s = src.pixels + size_t(r) * src.width + c.sx0;
        uint32_t* d = dst.pixels + size_t(y + r) * dst.width + c.dx0;
        row(d, s, c.n);
    }
}

// Calls row(dstRow, n) for every row of the rectangle that lands on dst.
template <class RowOp>
void forEachRectRow(int x, int y, int w, int h, Pix& dst, RowOp row) {
    if (!dst.pixels) return;
    ClipSpan c;
    if (!clipPlacement(w, h, x, y, dst.width, dst.height, c)) return;
    for (int r = c.rowFirst; r < c.rowEnd; ++r) row(dst.pixels + size_t(y + r) * dst.width + c.dx0, c.n);
}

void blitOpaque(const Pix& src, int x, int y, Pix& dst) {
    // Equal sizes at the origin make both pictures one gapless block, so a single copy replaces
    // the row loop. Equal widths are essential here, since otherwise the rows would shift.
    if (x == 0 && y == 0 && src.pixels && dst.pixels && src.width == dst.width && src.height == dst.height &&
        src.width > 0 && src.height > 0) {
        copyPixels(dst.pixels, src.pixels, src.width * src.height);
        return;
    }
    forEachRow(src, x, y, dst, copyPixels);
}

void clearSolid(uint32_t colour, int x, int y, int w, int h, Pix& dst) {
    // Only the low byte of colour counts, repeated in all four bytes: 0x00102030 fills with
    // 0x30303030.
    uint32_t value = (colour & 0xff) * 0x01010101u;
    forEachRectRow(x, y, w, h, dst, [value](uint32_t* d, int n) { fillRow(d, value, n); });
}

}  // namespace

void createPix(Pix& pix, int width, int height) {
    // Overwrites the old block pointer without freeing it, so a picture already held must go
    // through freePix first.
    pix.pixels = static_cast<uint32_t*>(allocatePixels(width, height, 4, &pix.raw, __LINE__));
    pix.width = width;
    pix.height = height;
}

void freePix(Pix& pix) {
    if (pix.raw) freeDebug(pix.raw, __LINE__, PIX_ACCOUNT);
    // Clearing the record makes a second freePix do nothing and lets the drawing functions skip
    // the picture by its null pixels.
    pix = Pix{};
}

void createPix8(Pix8& pix, int width, int height) {
    pix.pixels = static_cast<uint8_t*>(allocatePixels(width, height, 1, &pix.raw, __LINE__));
    pix.width = width;
    pix.height = height;
}

void freePix8(Pix8& pix) {
    if (pix.raw) freeDebug(pix.raw, __LINE__, PIX_ACCOUNT);
    pix = Pix8{};
}

void blit(const Pix& src, int x, int y, Pix& dst, BlitType type, float alpha) {
    switch (type) {
        case BLIT_OPAQUE:
            blitOpaque(src, x, y, dst);
            return;
        case BLIT_KEYED:
            forEachRow(src, x, y, dst, keyedRow);
            return;
        case BLIT_BLEND:
            // NaN counts as no alpha at all: nothing is drawn.
            if (!(alpha > 0.0f)) return;
            if (alpha >= 1.0f) {
                blitOpaque(src, x, y, dst);
                return;
            }
            if (BlendMultipliers m = prepareBlend(alpha); m.usable()) {
                forEachRow(src, x, y, dst, [m](uint32_t* d, const uint32_t* s, int n) {
                    // The casts rely on usable() having ruled out negative multipliers.
                    blendRowFixed(d, s, n, uint16_t(m.alpha), uint16_t(m.inverse));
                });
            } else {
                forEachRow(src, x, y, dst, blendRow);
            }
            return;
        default:
            KW_LOG("Unsupported blit type [%i]", int(type));
    }
}

void clearRect(uint32_t colour, int x, int y, int w, int h, Pix& dst, ClearType type, float alpha) {
    switch (type) {
        case CLEAR_SOLID:
            clearSolid(colour, x, y, w, h, dst);
            return;
        case CLEAR_BLEND:
            if (!(alpha > 0.0f)) return;
            if (alpha >= 1.0f) {
                clearSolid(colour, x, y, w, h, dst);
                return;
            }
            if (BlendMultipliers m = prepareBlend(alpha); m.usable()) {
                forEachRectRow(x, y, w, h, dst, [colour, m](uint32_t* d, int n) {
                    blendRowColourFixed(d, colour, n, uint16_t(m.alpha), uint16_t(m.inverse));
                });
            } else {
                forEachRectRow(x, y, w, h, dst, [colour](uint32_t* d, int n) { blendRowColour(d, colour, n); });
            }
            return;
        default:
            KW_LOG("Unsupported clear type [%i]", int(type));
    }
}

void drawLine(int x0, int x1, int y0, int y1, uint32_t colour, Pix& dst) {
    if (!dst.pixels) return;
    // Regroups the arguments from both x, both y into two points. The clip bounds are inclusive,
    // hence the - 1: a 640 x 480 picture allows columns 0 to 639 and rows 0 to 479.
    walkLineClipped(x0, y0, x1, y1, LineClip{0, 0, dst.width - 1, dst.height - 1},
                    [&](int px, int py) { dst.pixels[size_t(py) * dst.width + px] = colour; });
}
