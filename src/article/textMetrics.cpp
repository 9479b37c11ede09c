/*
 * Null glyph sets are handled with plain arithmetic on cells 8 pixels wide, or by fixedFont for
 * drawing; other glyph sets go to the shared fontPool. The pool keeps its spacing from call to
 * call, so setSpacing must run before each use of it, or a measurement could take over the spacing
 * of the last draw.
 */
#include "article/textMetrics.h"

#include <cstring>

#include "font/FixedFont.h"
#include "font/FontPool.h"

namespace {
void setSpacing(float letterSpacing, float wordSpacing) {
    fontPool->charSpacing = letterSpacing;
    fontPool->spaceSpacing = wordSpacing;
}
}  // namespace

TextSize measureText(const GlyphSet* font, const char* text) {
    if (!font) {
        int n = static_cast<int>(std::strlen(text));
        return n ? TextSize{8 * n, 16} : TextSize{0, 0};
    }
    setSpacing(0, 0);
    return fontPool->textExtent(text, font);
}

int fitText(const GlyphSet* font, const char* text, int available) {
    if (!font) {
        int n = static_cast<int>(std::strlen(text));
        if (n == 0) return -1;
        // The first count whose 8-pixel advances reach the available width.
        int64_t count = available <= 8 ? 1 : (static_cast<int64_t>(available) + 7) / 8;
        // With 20 pixels available the count is (20 + 7) / 8 = 3; a text of 2 characters gives 2.
        return count < n ? static_cast<int>(count) : n;
    }
    setSpacing(0, 0);
    return fontPool->charsFitting(text, font, available);
}

int drawTextAt(const GlyphSet* font, const char* text, int x, int y, uint32_t colour, int antialias,
               float letterSpacing, float wordSpacing, Pix& dst) {
    if (!font) return fixedFont->drawText(text, x, y, colour, dst, 0);
    setSpacing(letterSpacing, wordSpacing);
    return fontPool->drawText(text, x, y, colour, font, dst, 0, antialias);
}

int hitTextAt(const GlyphSet* font, const char* text, int x, int y, float letterSpacing, float wordSpacing,
              int pointX, int pointY) {
    if (!font) {
        // Computed in 64 bits so that an x near the int limit cannot overflow.
        int64_t right = x + 8 * static_cast<int64_t>(std::strlen(text));
        // All four edges count as hits: with y = 100, rows 88 to 100.
        return x <= pointX && pointX <= right && static_cast<int64_t>(y) - 12 <= pointY && pointY <= y;
    }
    setSpacing(letterSpacing, wordSpacing);
    return fontPool->hitText(pointX, pointY, text, x, y, font);
}
