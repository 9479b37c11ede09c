// Ink rows of a glyph set: for every narrow glyph, its rows from the first to the last one with ink
// as ready 64-bit masks, derived from the strips when the set is built. Drawing then skips the
// empty rows above and below the letter and no longer cuts and combines strip bytes.
#pragma once
#include <cstdint>

struct GlyphSet;

// Widest glyph that has ink rows: its mask, moved by up to 7 pixels, still fits in 64 bits.
constexpr int MAX_INK_GLYPH = 56;

// The ink of one code. `rows` 0: nothing to draw. `rows` -1: no ink rows (a wide glyph); draw from
// the strips. Otherwise masks[start + 2 i] and masks[start + 2 i + 1] are strip row first + i:
// the solid bits, and the half-tone bits where no solid bit is (pixel k of the glyph = bit k).
// Strip row first lands on destination row y + fromY of text drawn at y.
struct GlyphInkRows {
    int32_t first;
    int32_t rows;
    int32_t start;
    int32_t fromY;
};

struct GlyphInk {
    GlyphInkRows glyph[256];
    // Over every code with a glyph: the strip's first and last destination rows lie within
    // y + stripFromY ... y + stripToY of text drawn at y.
    int32_t stripFromY, stripToY;
    uint64_t* masks;  // in the same block, after this record
};

// Derives set.ink from the strips and tables (replacing any earlier ink rows). Call it whenever a
// set's strips are complete; a set without ink rows still draws correctly, only slower.
void deriveGlyphInk(GlyphSet& set);
// Bytes the ink rows of `set` take (0 when it has none).
long glyphInkBytes(const GlyphSet& set);
// Gives `to` ink rows of its own equal to those of `from` (none when `from` has none).
void copyGlyphInk(const GlyphSet& from, GlyphSet& to);
// Frees set.ink (if any) and clears the pointer.
void freeGlyphInk(GlyphSet& set);
