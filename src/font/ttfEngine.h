// Renders the 256 glyphs of a TrueType face into the strips of a glyph set.
#pragma once
#include <cstdint>

#include "base/Error.h"
#include "font/FontPool.h"
#include "font/GlyphSet.h"

class TtfFont;

// Fills the strips and tables of `set` (pointWidth, pointHeight, italic and bold already set) with
// the glyphs of `font`, rendered one at a time in `raster`; palette[level] is what each of the five
// coverage levels (0 outside ... 4 inside) becomes. Leaves `raster` zero. Returns the error of the
// first glyph that cannot be loaded, rendered or placed in the raster ("Glyph is too large (X)!",
// a FreeType failure, "Internal error !"); the set then holds what was made (the caller frees it)
// and nothing of FreeType's stays allocated.
Status buildGlyphSet(TtfFont& font, GlyphSet& set, RasterMap& raster, int halfTone, const uint8_t palette[5]);

// Why one glyph stops a build; checked glyph by glyph, turned into an error once.
enum class GlyphFailure {
    NONE,
    LOAD_GLYPH,
    GLYPH_OUTLINE,
    NEW_OUTLINE,
    COPY_OUTLINE,
    OUTLINE_BITMAP,
    TOO_WIDE,
    TOO_TALL,
    INTERNAL
};
// The error a failure stands for, with the message the reader shows ("Glyph is too large (X)!", ...).
Error glyphError(GlyphFailure failure);

// Logs the memory the two strips of a set (pitch x height bytes each) take.
void logStripMemory(int pitch, int height, int halfTone);

// Moves the glyph of code c, rendered in `raster` inside the pixel box, into the strips. A box
// beyond the raster's or the strips' bounds is TOO_WIDE, TOO_TALL or INTERNAL, and packs nothing.
GlyphFailure packGlyph(int c, int xMin, int yMin, int xMax, int yMax, const RasterMap& raster, GlyphSet& set,
                       int halfTone);
