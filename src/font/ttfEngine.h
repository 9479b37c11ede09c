// Renders the 256 glyphs of a TrueType face into the strips of a glyph set.
#pragma once
#include <cstdint>

#include "font/FontPool.h"
#include "font/GlyphSet.h"

class TtfFont;

// Fills the strips and tables of `set` (pointWidth, pointHeight, italic and bold already set) with
// the glyphs of `font`, rendered one at a time in `raster`; palette[level] is what each of the five
// coverage levels (0 outside ... 4 inside) becomes. Fatal on every failure; leaves `raster` zero.
void buildGlyphSet(TtfFont& font, GlyphSet& set, RasterMap& raster, int halfTone, const uint8_t palette[5]);

// Logs the memory the two strips of a set (pitch x height bytes each) take.
void logStripMemory(int pitch, int height, int halfTone);

// Moves the glyph of code c, rendered in `raster` inside the pixel box, into the strips.
void packGlyph(int c, int xMin, int yMin, int xMax, int yMax, const RasterMap& raster, GlyphSet& set, int halfTone);
