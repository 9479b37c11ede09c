// Measuring, drawing and hit-testing one piece of text in a glyph set, or in the fixed font when
// the glyph set is null: the single place where the article meets the font operations.
#pragma once
#include <cstdint>

#include "font/GlyphSet.h"
#include "gfx/gfx.h"

// (width, height) of the text with no extra spacing; (0, 0) for an empty text.
TextSize measureText(const GlyphSet* font, const char* text);
// Leading characters whose advances first reach `available` (that one counted), the whole
// length if never reached, -1 for an empty text; no extra spacing.
int fitText(const GlyphSet* font, const char* text, int available);
// Draws the text standing on row y with the given extra spacing (ignored by the fixed font).
// Returns the width drawn.
int drawTextAt(const GlyphSet* font, const char* text, int x, int y, uint32_t colour, int antialias,
               float letterSpacing, float wordSpacing, Pix& dst);
// 1 if the point falls on the text drawn at (x, y) with that spacing.
int hitTextAt(const GlyphSet* font, const char* text, int x, int y, float letterSpacing, float wordSpacing,
              int pointX, int pointY);
