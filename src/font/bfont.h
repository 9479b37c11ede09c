// Bitmap fonts: a picture of equally wide frames, one per character, described by a ".BMF" script,
// turned into a glyph set that draws and measures like a TrueType one.
#pragma once

#include "base/Error.h"
#include "font/GlyphSet.h"

// Builds the glyph set of the script `name`; null when the script cannot be opened. Only
// `underline` of the requested style has an effect. Free it with FontPool::freeGlyphSet. Errors:
// that of a lock, "Bitmap font script error !", "Cannot open charset file !", "Internal error !"
// (an empty charset or strips too large), those of loadPix, "BitmapFont image is too small for
// current data !"; nothing stays locked or allocated then.
Expected<GlyphSet*> loadBitmapFont(const char* name, int pointWidth, int pointHeight, int bold, int italic,
                                   int underline);
