// What the text painters of textDraw.cpp share with the wide ones: the painters' shape and the row
// loops. The wide painters (AVX2, AVX-512) are textDrawWide.cpp's in the x86 builds; the other
// builds take textDrawWideNone.cpp, which has none.
#pragma once
#include <cstdint>

#include "font/glyphBits.h"
#include "font/textDrawPaths.h"

// One glyph's rows: strip bytes from `solid` (and `half`, null without half-tone) onto `rows`
// destination rows starting at `out`. Everything goes over as plain numbers: a record filled
// field by field and then copied whole makes the processor wait for its own stores.
#define GLYPH_ROWS \
    uint32_t colour, const uint8_t *solid, const uint8_t *half, long stripPitch, int rows, uint32_t *out, long pitch
// The same on the grid from a glyph's ink rows (solid and half-tone mask of each row, glyphInk.h):
// `rows` rows from `masks` onto destination rows from `out`; the groups end with the row's ink.
#define INK_ROWS \
    uint32_t colour, const uint64_t *masks, int rows, uint32_t *out, long pitch, int shift, int width, int halfTone

using GridPainter = void (*)(GLYPH_ROWS, int, uint64_t, int);
using InkPainter = void (*)(INK_ROWS);
struct Painters {
    GridPainter grid;  // from the strips, eight-pixel groups
    InkPainter ink;    // from the ink rows, groups of 1 << inkGroupLog pixels
    int inkGroupLog;
};

// Whether the processor has painter p (AVX2 or AVX-512; never where the build has no wide ones).
bool hasWidePainter(GlyphPainter p);
// The painters of p, which hasWidePainter allowed.
Painters widePainters(GlyphPainter p);

// The common case: a glyph at most 56 pixels wide whose eight-pixel groups, on the grid of 32-byte
// addresses, lie inside the picture. Each row's bits are shifted onto that grid, so a glyph
// rewrites whole groups exactly where its neighbour did; the processor then hands the neighbour's
// stores straight to the next loads instead of stalling on a partial overlap. Pixels without ink
// are rewritten unchanged; groups without ink are skipped.
template <typename Pen>
inline void drawGridRows(const Pen& pen, const uint8_t* solid, const uint8_t* half, long stripPitch, int rows,
                         uint32_t* out, long pitch, int shift, uint64_t widthMask, int groups) {
    for (int r = 0; r < rows; ++r, solid += stripPitch, out += pitch) {
        uint64_t s = (loadBits64(solid) & widthMask) << shift, h = 0;
        if (half) {
            h = ((loadBits64(half) & widthMask) << shift) & ~s;
            half += stripPitch;
        }
        if (!(s | h)) continue;
        for (int k = 0; k < groups; ++k, s >>= 8, h >>= 8)
            if ((s | h) & 0xff) pen.draw(out + 8 * k, (unsigned)s & 0xff, (unsigned)h & 0xff);
    }
}

template <typename Pen>
inline void drawInkRows(const Pen& pen, const uint64_t* masks, int rows, uint32_t* out, long pitch, int shift,
                        int halfTone) {
    for (int r = 0; r < rows; ++r, masks += 2, out += pitch) {
        uint64_t s = masks[0] << shift, h = halfTone ? masks[1] << shift : 0;
        for (uint32_t* group = out; s | h; s >>= 8, h >>= 8, group += 8)
            if ((s | h) & 0xff) pen.draw(group, (unsigned)s & 0xff, (unsigned)h & 0xff);
    }
}
