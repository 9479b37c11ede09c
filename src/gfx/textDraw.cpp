// The text operations of the font pool: drawing, measuring and hit-testing with any glyph set.
#include <algorithm>

#include "gfx/FontPool.h"
#include "gfx/glyphBits.h"
#include "shell/debug.h"

namespace {
// Drawn as no glyph, but its advance counts, and spaceSpacing is added on top of the usual
// charSpacing.
constexpr int SPACE = 32;
constexpr int INVISIBLE = 255;
// Only the bottom values of these characters matter: textExtent looks for the largest among them,
// and the probe itself is never drawn.
constexpr const char* EXTENT_PROBE = "TAPiry-jpg";

bool isEmpty(const char* text) { return !text || !*text; }
}  // namespace

// Returns the rounded width of the text without x, or 0 for empty text or no set. The pen stays a
// float and is rounded only for each glyph's position, so fractional spacing adds up instead of
// being lost at every character.
int FontPool::drawText(const char* text, int x, int y, uint32_t colour, const GlyphSet* set, Pix& dst,
                       int wholeGlyphsOnly, int halfTone) {
    if (isEmpty(text) || !set) return 0;
    if (halfTone && !set->halfBits) KW_FATAL("Antialiasing with NULL table !");
    float pen = (float)x, width = 0;
    for (const unsigned char* s = (const unsigned char*)text; *s; ++s) {
        int c = *s;
        if (c != SPACE && c != INVISIBLE) drawGlyph(colour, set, c, (int)(pen + 0.5f), y, dst, wholeGlyphsOnly, halfTone);
        pen += charSpacing;
        width += charSpacing;
        if (c == SPACE) {
            pen += spaceSpacing;
            width += spaceSpacing;
        }
        pen += (float)set->advance[c];
        width += (float)set->advance[c];
    }
    // The underline is one pixel row at y, from x to the pen's end, clipped to the picture by hand
    // because std::fill checks nothing. The inner max makes the range empty when the text ends
    // left of the picture.
    if (set->underline && dst.pixels && y >= 0 && y < dst.height) {
        int from = std::max(x, 0), to = std::min((int)pen, dst.width);
        std::fill(dst.pixels + (long)y * dst.width + from, dst.pixels + (long)y * dst.width + std::max(from, to), colour);
    }
    return (int)(width + 0.5f);
}

// Row r of the glyph lands on destination row top + r; the glyph's last row is bottom[c] rows
// above y - 1. Solid bits take the colour; half-tone bits (where no solid bit is) average with it.
void FontPool::drawGlyph(uint32_t colour, const GlyphSet* set, int c, int x, int y, Pix& dst, int wholeGlyphsOnly,
                         int halfTone) {
    if (!set || !dst.pixels || c < 0 || c > 255) return;
    const int w = set->glyphWidth[c], h = set->stripHeight;
    // With y = 100, bottom 2 and a strip 20 rows high, top is 78 and the last row 97.
    const int top = y - (set->bottom[c] + h);
    if (w < 1 || x + w < 0 || top + h < 0 || x >= dst.width || top >= dst.height) return;
    if (wholeGlyphsOnly && (top < 0 || top + h >= dst.height)) return;
    if (halfTone && !set->halfBits) return;

    // Clips in glyph coordinates: rows r0 to r1 and columns k0 to k1, ends excluded, are those
    // inside the picture.
    const int r0 = std::max(0, -top), r1 = std::min(h, dst.height - top);
    const int k0 = std::max(0, -x), k1 = std::min(w, dst.width - x);
    for (int r = r0; r < r1; ++r) {
        const uint8_t* solidRow = set->bits + (long)r * set->stripPitch + set->offset[c];
        const uint8_t* halfRow = halfTone ? set->halfBits + (long)r * set->stripPitch + set->offset[c] : nullptr;
        uint32_t* out = dst.pixels + (long)(top + r) * dst.width + x;
        // Each pixel is one bit, so a group must start on a whole byte. For x = -10 and a
        // 100-pixel glyph in a wide picture, k0 is 10: groups start at 8 and 72, and the range
        // masks keep bits 2 to 63, then 0 to 27.
        for (int k = k0 & ~7; k < k1; k += 64) {
            uint64_t range = bitRange(std::max(k0, k) - k, std::min(k1 - k, 64));
            uint64_t solid = loadBits64(solidRow + k / 8) & range;
            writeSolid(out + k, solid, colour);
            if (halfRow) writeHalfTone(out + k, loadBits64(halfRow + k / 8) & range & ~solid, colour);
        }
    }
}

namespace {
// The advances of the first n characters (all when n < 0) with the pool's spacing, as a double.
template <typename Stop>
int accumulate(const char* text, const GlyphSet* set, float charSpacing, float spaceSpacing, double& sum, Stop stop) {
    sum = 0;
    int count = 0;
    for (const unsigned char* s = (const unsigned char*)text; *s; ++s) {
        ++count;
        sum += set->advance[*s] + (double)charSpacing;
        if (*s == SPACE) sum += spaceSpacing;
        // The test follows the addition, so the character that triggers the stop is in both count
        // and sum.
        if (stop(sum)) break;
    }
    return count;
}
}  // namespace

// Counts characters up to and including the one that brings the rounded width to maxWidth. With
// advances of 10, no spacing and a limit of 25, the answer is 3; a shorter text gives its full
// length, empty text -1.
int FontPool::charsFitting(const char* text, const GlyphSet* set, int maxWidth) {
    if (isEmpty(text) || !set) return -1;
    double sum;
    return accumulate(text, set, charSpacing, spaceSpacing, sum, [&](double s) { return (int)(s + 0.5) >= maxWidth; });
}

TextSize FontPool::textExtent(const char* text, const GlyphSet* set) {
    if (isEmpty(text) || !set) return {0, 0};
    double sum;
    accumulate(text, set, charSpacing, spaceSpacing, sum, [](double) { return false; });
    int height = set->stripHeight;
    // The height depends on the set alone, not on the text, so different strings in one font
    // measure equally high.
    for (const unsigned char* p = (const unsigned char*)EXTENT_PROBE; *p; ++p)
        height = std::max(height, set->bottom[*p] + set->stripHeight);
    return {(int)(sum + 0.5), height};
}

// The box spans the measured width from x and pointHeight rows up from y, with all four edges
// counted as inside.
int FontPool::hitText(int pointX, int pointY, const char* text, int x, int y, const GlyphSet* set) {
    if (isEmpty(text) || !set) return 0;
    int w = textExtent(text, set).width;
    return x <= pointX && pointX <= x + w && y - set->pointHeight <= pointY && pointY <= y ? 1 : 0;
}
