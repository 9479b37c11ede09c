// Deriving the ink rows of a glyph set from its strips.
#include "font/glyphInk.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "font/GlyphSet.h"
#include "base/debug.h"

namespace {
// Pixels 0 ... width - 1 of a glyph's strip row (width <= 64), pixel k = bit k. Reads only the
// glyph's own bytes.
uint64_t rowBits(const uint8_t* strip, long at, int width) {
    // Joins the bytes lowest first, then cuts the padding: a width of 13 reads 2 bytes and clears
    // bits 13 to 15.
    uint64_t v = 0;
    for (int b = 0; b < (width + 7) / 8; ++b) v |= (uint64_t)strip[at + b] << (8 * b);
    // Shifting a 64-bit value by 64 is undefined, hence the separate case for full width.
    return width >= 64 ? v : v & ((1ull << width) - 1);
}
}  // namespace

void freeGlyphInk(GlyphSet& set) {
    if (set.ink) KW_FREE(set.ink);
    set.ink = nullptr;
}

namespace {
// The count is not stored, so it is recovered as the furthest end of any glyph's masks: start 10
// with 6 rows ends at 22, two masks a row.
long maskCount(const GlyphInk& ink) {
    long masks = 0;
    for (const GlyphInkRows& g : ink.glyph)
        if (g.rows > 0) masks = std::max(masks, (long)g.start + 2L * g.rows);
    return masks;
}
}  // namespace

long glyphInkBytes(const GlyphSet& set) {
    return set.ink ? (long)sizeof(GlyphInk) + maskCount(*set.ink) * (long)sizeof(uint64_t) : 0;
}

// The old to.ink is overwritten without being freed, so `to` must not own ink rows when this is
// called.
void copyGlyphInk(const GlyphSet& from, GlyphSet& to) {
    to.ink = nullptr;
    if (!from.ink) return;
    const long masks = maskCount(*from.ink);
    auto* ink = (GlyphInk*)KW_MALLOC((int)(sizeof(GlyphInk) + masks * sizeof(uint64_t)));
    *ink = *from.ink;
    // The record copy brought along the pointer into the source's block; it must point into this
    // one, or freeing `from` would leave it dangling.
    ink->masks = (uint64_t*)(ink + 1);
    std::copy(from.ink->masks, from.ink->masks + masks, ink->masks);
    to.ink = ink;
}

void deriveGlyphInk(GlyphSet& set) {
    freeGlyphInk(set);
    if (!set.bits || set.stripHeight < 1 || set.stripPitch < 1) return;
    GlyphInkRows glyph[256];
    std::vector<uint64_t> masks, rows;  // rows: the current glyph's masks, every strip row
    long stripFromY = 0, stripToY = 0;
    for (int c = 0; c < 256; ++c) {
        const int w = set.glyphWidth[c];
        glyph[c] = {0, 0, 0, 0};
        if (w < 1) continue;
        // Where drawing puts the strip: rows y - (bottom + height) ... y - bottom - 1.
        const long top = -((long)set.bottom[c] + set.stripHeight);
        // Taken before wide glyphs are turned away, so the range covers them too. With height 16
        // and bottom -4, the strip spans y - 12 to y + 3.
        stripFromY = std::min(stripFromY, top);
        stripToY = std::max(stripToY, -(long)set.bottom[c] - 1);
        if (w > MAX_INK_GLYPH || set.offset[c] < 0 || set.offset[c] + (w + 7) / 8 > set.stripPitch) {
            glyph[c].rows = -1;
            continue;
        }
        int first = -1, last = -1;
        rows.clear();
        for (int r = 0; r < set.stripHeight; ++r) {
            const long at = (long)r * set.stripPitch + set.offset[c];
            const uint64_t solid = rowBits(set.bits, at, w);
            // Solid wins where both bits are set, which lets the painters use the two masks
            // without combining them again.
            const uint64_t half = set.halfBits ? rowBits(set.halfBits, at, w) & ~solid : 0;
            rows.push_back(solid);
            rows.push_back(half);
            if (solid | half) {
                if (first < 0) first = r;
                last = r;
            }
        }
        if (first < 0) continue;
        // start is the mask count before this glyph's are appended. Ink in rows 3 to 9 with top
        // -12 gives 7 rows, fromY -9 and 14 masks copied.
        glyph[c] = {first, last - first + 1, (int32_t)masks.size(), (int32_t)(top + first)};
        masks.insert(masks.end(), rows.begin() + 2 * first, rows.begin() + 2 * (last + 1));
    }
    if (masks.size() > (size_t)(INT_MAX / 2) / sizeof(uint64_t) || stripFromY < INT_MIN / 4 || stripToY > INT_MAX / 4)
        return;  // sizes beyond any real font: draw from the strips
    auto* ink = (GlyphInk*)KW_MALLOC((int)(sizeof(GlyphInk) + masks.size() * sizeof(uint64_t)));
    for (int c = 0; c < 256; ++c) ink->glyph[c] = glyph[c];
    ink->stripFromY = (int32_t)stripFromY;
    ink->stripToY = (int32_t)stripToY;
    // Record and masks share one allocation, so a single free releases both.
    ink->masks = (uint64_t*)(ink + 1);
    for (size_t i = 0; i < masks.size(); ++i) ink->masks[i] = masks[i];
    set.ink = ink;
}
