// The text operations of the font pool: drawing, measuring and hit-testing with any glyph set.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/glyphBits.h"
#include "font/glyphInk.h"
#include "font/textDrawPaths.h"
#include "font/textDrawWide.h"

namespace {
constexpr int SPACE = 32;
constexpr int INVISIBLE = 255;
constexpr const char* EXTENT_PROBE = "TAPiry-jpg";
constexpr int MAX_GRID_GLYPH = 56;  // its bits, shifted by up to 7, still fit in 64

bool isEmpty(const char* text) { return !text || !*text; }

// A glyph is painted only while the pen is nearer to 0 than this: its position, and that position
// plus any glyph's width, then stay within int. Pictures and glyphs are far narrower, so every glyph
// left out lies off the picture. A font's advances are 32-bit, and a line of them takes the pen far
// past int. Only such advances take it that far, so the test is marked as nearly always passed: it
// then costs the drawing loop nothing measurable.
constexpr float PAINTED_PEN_LIMIT = 1 << 30;

// v truncated to int as a cast does, but saturated at the ends of int's range (NaN gives 0).
int toIntSaturated(double v) {
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return v == v ? (int)v : 0;
}

void drawGridSse2(GLYPH_ROWS, int shift, uint64_t widthMask, int groups) {
    drawGridRows(GlyphPen8(colour), solid, half, stripPitch, rows, out, pitch, shift, widthMask, groups);
}

void drawInkSse2(INK_ROWS) {
    (void)width;
    drawInkRows(GlyphPen8(colour), masks, rows, out, pitch, shift, halfTone);
}

// The SSE2 painters run everywhere (on WebAssembly's 128-bit vectors in the browser build).
bool has(GlyphPainter p) { return p == GlyphPainter::SSE2 || hasWidePainter(p); }
Painters paintersFor(GlyphPainter p) {
    if (p != GlyphPainter::SSE2) return widePainters(p);
    return {drawGridSse2, drawInkSse2, 3};
}
GlyphPainter bestPainter() {
    for (GlyphPainter p : {GlyphPainter::AVX512, GlyphPainter::AVX2})
        if (has(p)) return p;
    return GlyphPainter::SSE2;
}
Painters painters = paintersFor(bestPainter());
#undef INK_ROWS

// Glyphs cut by the destination's left or right edge, or too wide for the grid: pixel by pixel,
// columns k0 ... k1 - 1 of the glyph (`out` is its column 0).
void drawClipped(GLYPH_ROWS, int k0, int k1) {
    for (int r = 0; r < rows; ++r, solid += stripPitch, out += pitch) {
        for (int k = k0 & ~7; k < k1; k += 64) {
            uint64_t range = bitRange(std::max(k0, k) - k, std::min(k1 - k, 64));
            uint64_t s = loadBits64(solid + k / 8) & range;
            writeSolid(out + k, s, colour);
            if (half) writeHalfTone(out + k, loadBits64(half + k / 8) & range & ~s, colour);
        }
        if (half) half += stripPitch;
    }
}
#undef GLYPH_ROWS

// Row r of the glyph lands on destination row top + r; the glyph's last row is bottom[c] rows
// above y - 1. Solid bits take the colour; half-tone bits (where no solid bit is) average with it.
inline void paintGlyph(uint32_t colour, const GlyphSet& set, int c, int x, int y, Pix& dst, int wholeGlyphsOnly,
                       int halfTone) {
    const int w = set.glyphWidth[c], h = set.stripHeight;
    const int top = y - (set.bottom[c] + h);
    if (w < 1 || x + w < 0 || top + h < 0 || x >= dst.width || top >= dst.height) return;
    if (wholeGlyphsOnly && (top < 0 || top + h >= dst.height)) return;

    const int r0 = std::max(0, -top), rows = std::min(h, dst.height - top) - r0;
    const long start = (long)set.offset[c] + (long)r0 * set.stripPitch;
    const uint8_t* solid = set.bits + start;
    const uint8_t* half = halfTone ? set.halfBits + start : nullptr;
    uint32_t* row = dst.pixels + (long)(top + r0) * dst.width;
    const GlyphInkRows* ink =
        set.ink && set.ink->glyph[c].rows >= 0 && w <= 65 - (1 << painters.inkGroupLog) ? &set.ink->glyph[c] : nullptr;
    // Grid groups may reach into the neighbouring rows, never outside the picture; the glyph's
    // bits, moved onto the grid, fit in 64.
    const int groupLog = ink ? painters.inkGroupLog : 3, group = 1 << groupLog;
    const int shift = (int)(((uintptr_t)(row + x) >> 2) & (group - 1));
    uint32_t* first = row + x - shift;
    const int groups = (shift + w + group - 1) >> groupLog;
    const uint32_t* pictureEnd = dst.pixels + (long)dst.width * dst.height;
    if (x >= 0 && x + w <= dst.width && w <= std::min(MAX_GRID_GLYPH, 65 - group) && first >= dst.pixels &&
        first + group * groups + (long)(rows - 1) * dst.width <= pictureEnd) {
        if (!ink) {
            painters.grid(colour, solid, half, set.stripPitch, rows, first, dst.width, shift, bitRange(0, w), groups);
            return;
        }
        // Only the ink rows that fall on the picture.
        const int from = std::max(ink->first, r0), to = std::min(ink->first + ink->rows, r0 + rows);
        if (from < to)
            painters.ink(colour, set.ink->masks + ink->start + 2 * (from - ink->first), to - from,
                         first + (long)(from - r0) * dst.width, dst.width, shift, w, halfTone);
    } else
        drawClipped(colour, solid, half, set.stripPitch, rows, row + x, dst.width, std::max(0, -x),
                    std::min(w, dst.width - x));
}

// A text line whose every glyph strip, at any x, lies wholly inside the picture with a row to
// spare above and below (so that grid groups never leave the picture, and no glyph is cut at the
// top or bottom): glyphs with ink rows that are not cut at the sides go straight to the painter.
struct LineBand {
    const GlyphInk* ink = nullptr;  // null: every glyph takes paintGlyph
    int widest = 0;                 // widest glyph that fits the painter's groups

    bool paint(uint32_t colour, const GlyphSet& set, int c, int x, int y, Pix& dst, int halfTone) const {
        if (!ink) return false;
        const GlyphInkRows& g = ink->glyph[c];
        const int w = set.glyphWidth[c];
        if (g.rows < 0 || x < 0 || x + w > dst.width || w > widest) return false;
        if (g.rows == 0) return true;  // nothing inked
        uint32_t* out = dst.pixels + (long)(y + g.fromY) * dst.width + x;
        const int shift = (int)(((uintptr_t)out >> 2) & ((1 << painters.inkGroupLog) - 1));
        painters.ink(colour, ink->masks + g.start, g.rows, out - shift, dst.width, shift, w, halfTone);
        return true;
    }
};

LineBand lineBand(const GlyphSet& set, int y, const Pix& dst) {
    LineBand band;
    const GlyphInk* ink = set.ink;
    if (ink && dst.pixels && dst.width >= 64 && (long)y + ink->stripFromY >= 1 &&
        (long)y + ink->stripToY <= dst.height - 2) {
        band.ink = ink;
        band.widest = std::min(MAX_GRID_GLYPH, 65 - (1 << painters.inkGroupLog));
    }
    return band;
}
}  // namespace

bool useGlyphPainter(GlyphPainter p) {
    if (!has(p)) return false;
    painters = paintersFor(p);
    return true;
}

void useBestGlyphPainter() { painters = paintersFor(bestPainter()); }

void FontPool::drawGlyph(uint32_t colour, const GlyphSet* set, int c, int x, int y, Pix& dst, int wholeGlyphsOnly,
                         int halfTone) {
    if (!set || !dst.pixels || c < 0 || c > 255 || (halfTone && !set->halfBits)) return;
    paintGlyph(colour, *set, c, x, y, dst, wholeGlyphsOnly, halfTone);
}

int FontPool::drawText(const char* text, int x, int y, uint32_t colour, const GlyphSet* set, Pix& dst,
                       int wholeGlyphsOnly, int halfTone) {
    if (isEmpty(text) || !set) return 0;
    // Every set the pool builds has its half-tone strip; only a set made by hand can lack it, which
    // is a fault of the program, not of the magazine: the end, checked once for the whole text.
    if (halfTone && !set->halfBits) fatalStop(KW_ERROR("Antialiasing with NULL table !"));
    float pen = (float)x, width = 0;
    const LineBand band = lineBand(*set, y, dst);
    for (const unsigned char* s = (const unsigned char*)text; *s; ++s) {
        int c = *s;
        if (c != SPACE && c != INVISIBLE && dst.pixels && __builtin_expect(std::fabs(pen) < PAINTED_PEN_LIMIT, 1)) {
            const int at = (int)(pen + 0.5f);
            if (!band.paint(colour, *set, c, at, y, dst, halfTone))
                paintGlyph(colour, *set, c, at, y, dst, wholeGlyphsOnly, halfTone);
        }
        pen += charSpacing;
        width += charSpacing;
        if (c == SPACE) {
            pen += spaceSpacing;
            width += spaceSpacing;
        }
        pen += (float)set->advance[c];
        width += (float)set->advance[c];
    }
    if (set->underline && dst.pixels && y >= 0 && y < dst.height) {
        const int from = std::clamp(x, 0, dst.width);
        const int to = pen < (float)dst.width ? (int)std::max(pen, 0.0f) : dst.width;
        std::fill(dst.pixels + (long)y * dst.width + from, dst.pixels + (long)y * dst.width + std::max(from, to),
                  colour);
    }
    return toIntSaturated(width + 0.5f);
}

namespace {
// The advances of the first n characters (all when n < 0) with the pool's spacing, as a double.
// Without spacing (how the layout measures) every partial sum is a whole number, which a double
// holds exactly as long as it stays below 2^53: summing integers then gives the very same values
// without a floating-point addition chained to the next. Advances are 32-bit, so 2^21 characters
// keep the sum within that; a longer text goes on in double from there.
constexpr int EXACT_INTEGER_CHARS = 1 << 21;

template <typename Stop>
int accumulate(const char* text, const GlyphSet* set, float charSpacing, float spaceSpacing, double& sum, Stop stop) {
    sum = 0;
    int count = 0;
    const unsigned char* s = (const unsigned char*)text;
    if (charSpacing == 0 && spaceSpacing == 0) {
        int64_t whole = 0;
        for (; *s && count < EXACT_INTEGER_CHARS; ++s) {
            ++count;
            whole += set->advance[*s];
            if (stop((double)whole)) {
                sum = (double)whole;
                return count;
            }
        }
        sum = (double)whole;
    }
    for (; *s; ++s) {
        ++count;
        sum += set->advance[*s] + (double)charSpacing;
        if (*s == SPACE) sum += spaceSpacing;
        if (stop(sum)) break;
    }
    return count;
}
}  // namespace

int FontPool::charsFitting(const char* text, const GlyphSet* set, int maxWidth) {
    if (isEmpty(text) || !set) return -1;
    // The first count whose width, rounded as textExtent rounds it, reaches maxWidth. Truncation
    // rounds towards 0, so below 1 the rounded width reaches maxWidth already above maxWidth - 1.
    const double reached = maxWidth > 0 ? maxWidth : std::nextafter(maxWidth - 1.0, (double)maxWidth);
    double sum;
    return accumulate(text, set, charSpacing, spaceSpacing, sum, [&](double s) { return s + 0.5 >= reached; });
}

TextSize FontPool::textExtent(const char* text, const GlyphSet* set) {
    if (isEmpty(text) || !set) return {0, 0};
    double sum;
    accumulate(text, set, charSpacing, spaceSpacing, sum, [](double) { return false; });
    int height = set->stripHeight;
    for (const unsigned char* p = (const unsigned char*)EXTENT_PROBE; *p; ++p)
        height = std::max(height, set->bottom[*p] + set->stripHeight);
    return {toIntSaturated(sum + 0.5), height};
}

int FontPool::hitText(int pointX, int pointY, const char* text, int x, int y, const GlyphSet* set) {
    if (isEmpty(text) || !set) return 0;
    const int64_t right = (int64_t)x + textExtent(text, set).width;
    return x <= pointX && pointX <= right && y - set->pointHeight <= pointY && pointY <= y ? 1 : 0;
}
