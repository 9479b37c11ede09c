// The fixed font: 256 characters in 8 x 16 cells from one 4096-byte file, drawn with a fixed
// advance of 8 pixels. The cell's top row is 12 rows above y, so 4 rows of descent lie below it.
#pragma once
#include <cstdint>

#include "base/Error.h"
#include "font/GlyphSet.h"
#include "gfx/gfx.h"

class FixedFont {
public:
    // Reads the 4096 glyph bytes of `name` (a DATA/ name). Errors: that of the lock, "Cannot open
    // *.FNT file !", "Internal error !" for a shorter file (the glyphs are then unusable).
    Status load(const char* name);

    // Returns 8 x the text length (0 for a null or empty text). Spaces are not drawn.
    int drawText(const char* text, int x, int y, uint32_t colour, Pix& dst, int wholeGlyphsOnly);
    void drawChar(uint32_t colour, int c, int x, int y, Pix& dst, int wholeGlyphsOnly);
    // First count n with 8 n >= maxWidth, or the length; -1 for a null or empty text.
    int charsFitting(const char* text, int maxWidth);
    TextSize textExtent(const char* text);  // (8 x length, 16); (0, 0) for a null or empty text
    int hitText(int pointX, int pointY, const char* text, int x, int y);

    // 16 row bytes per character, bit k = pixel k (least-significant bit leftmost).
    uint8_t glyphs[4096] = {};
};

// The engine's fixed font: created and loaded at engine start, deleted at shut-down.
extern FixedFont* fixedFont;
