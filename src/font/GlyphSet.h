// A glyph set: all 256 character codes of one font at one size and style, rendered once into two
// one-bit strips (solid pixels and half-tone edge pixels) with per-code metrics. TrueType faces
// and bitmap fonts both produce this form, so every text operation works with either.
#pragma once
#include <cstdint>

// Strip layout: `stripHeight` rows of `stripPitch` bytes, top row first. Pixel k of code c sits in
// bit (k % 8) of byte offset[c] + k / 8 of a row (least-significant bit first). The last strip row
// is the lowest row of every glyph; bottom[c] says where that row lies relative to the baseline.
// The record owns both strips (from the debug allocator, each with 8 spare bytes after its last row
// so that drawing may read a row eight bytes at a time); a plain copy (to change `underline` alone)
// shares them (and the derived `ink`).
struct GlyphSet {
    int32_t isBitmap;      // 0 TrueType, 1 bitmap font
    uint8_t* bits;         // solid strip
    uint8_t* halfBits;     // half-tone strip, or null
    int32_t stripPitch;    // bytes per strip row
    int32_t stripHeight;   // rows of both strips
    int32_t advance[256];  // pen advance in pixels
    int32_t offset[256];   // first byte of each glyph within a strip row
    int32_t glyphWidth[256];  // glyph width in pixels, 0 = nothing to draw
    int32_t pointWidth;    // requested size in points
    int32_t pointHeight;
    int32_t bottom[256];   // lowest glyph row relative to the baseline, y up (-3 = three rows below)
    int32_t italic;
    int32_t underline;     // drawText underlines
    int32_t bold;
    // Derived when the set is built: ready row masks for fast drawing (glyphInk.h). Null in a
    // record made by hand; drawing then reads the strips. Owned and shared like the strips.
    struct GlyphInk* ink;
};

// Width and height of a text, as the measuring operations give them.
struct TextSize {
    int width;
    int height;
};

// A new zero-filled set (from the debug allocator, freed with FontPool::freeGlyphSet) holding the
// request it answers; the builders fill in the strips and tables.
GlyphSet* newGlyphSet(int pointWidth, int pointHeight, int bold, int italic, int underline, int isBitmap);
