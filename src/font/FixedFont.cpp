/*
 * Keeps 256 one-bit characters of equal size and draws them by writing coloured pixels straight
 * into a picture. load has to succeed before anything is drawn, because it fills the glyph rows
 * and puts their bits in drawing order. drawText steps along the string and passes each visible
 * character to drawChar, which clips the cell and writes it row by row. Measuring and hit-testing
 * need only the text length and the cell size.
 */
#include "font/FixedFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/debug.h"
#include "font/glyphBits.h"
#include "resfs/LockedPath.h"

FixedFont* fixedFont = nullptr;

namespace {
constexpr int CELL_W = 8;
constexpr int CELL_H = 16;
constexpr int ASCENT = 12;  // rows of the cell above y
constexpr int FILE_SIZE = 256 * CELL_H;

// Swaps halves, then pairs, then neighbours: 0x01 becomes 0x10, then 0x40, then 0x80.
uint8_t reverseBits(uint8_t b) {
    b = (uint8_t)((b & 0xf0) >> 4 | (b & 0x0f) << 4);
    b = (uint8_t)((b & 0xcc) >> 2 | (b & 0x33) << 2);
    return (uint8_t)((b & 0xaa) >> 1 | (b & 0x55) << 1);
}

bool isEmpty(const char* text) { return !text || !*text; }
}  // namespace

// The file keeps each row's leftmost pixel in the most significant bit; drawing wants it in bit 0.
Status FixedFont::load(const char* name) {
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    FileHandle f = FileHandle::open(path->path(), "rb");
    if (!f) return KW_ERROR("Cannot open *.FNT file !");
    size_t got = std::fread(glyphs, 1, FILE_SIZE, f.get());
    if (got < (size_t)FILE_SIZE) return KW_ERROR("Internal error !");
    for (uint8_t& b : glyphs) b = reverseBits(b);
    return {};
}

// Positions are worked out in 64 bits: a cell placed near the ends of the integer range is simply
// off the picture.
void FixedFont::drawChar(uint32_t colour, int c, int x, int y, Pix& dst, int wholeGlyphsOnly) {
    if (!dst.pixels || c < 0 || c > 255) return;
    const long long left = x;
    const long long top = (long long)y - ASCENT;
    const long long bottom = (long long)y + (CELL_H - ASCENT);
    if (left + CELL_W < 0 || bottom < 0 || left >= dst.width || top >= dst.height) return;
    if (wholeGlyphsOnly && (top < 0 || bottom >= dst.height)) return;
    // With y = 5 the cell starts at picture row -7, so glyph rows 0 to 6 are skipped. With x = -3
    // the column range starts at 3, which masks off the pixels left of the picture.
    const int r0 = int(std::max(0LL, -top)), r1 = int(std::min<long long>(CELL_H, dst.height - top));
    const uint64_t columns = bitRange(int(std::max(0LL, -left)), int(std::min<long long>(CELL_W, dst.width - left)));
    const uint8_t* rows = glyphs + CELL_H * c;
    for (int r = r0; r < r1; ++r) writeSolid(dst.pixels + (long)(top + r) * dst.width + x, rows[r] & columns, colour);
}

int FixedFont::drawText(const char* text, int x, int y, uint32_t colour, Pix& dst, int wholeGlyphsOnly) {
    if (isEmpty(text)) return 0;
    int n = 0;
    for (const unsigned char* s = (const unsigned char*)text; *s; ++s, ++n) {
        const long long cellX = (long long)x + (long long)CELL_W * n;
        // Cells wholly outside the picture are skipped here, which also keeps the cast to int
        // lossless.
        if (*s != ' ' && cellX > -CELL_W && cellX < dst.width)
            drawChar(colour, *s, int(cellX), y, dst, wholeGlyphsOnly);
    }
    return CELL_W * n;
}

int FixedFont::charsFitting(const char* text, int maxWidth) {
    if (isEmpty(text)) return -1;
    int n = 0;
    // With maxWidth 20 the result is 3, since 16 falls short and 24 reaches it; a maxWidth of 0 or
    // less gives 1.
    for (const char* s = text; *s; ++s)
        if (CELL_W * ++n >= maxWidth) return n;
    return n;
}

TextSize FixedFont::textExtent(const char* text) {
    if (isEmpty(text)) return {0, 0};
    return {CELL_W * (int)std::strlen(text), CELL_H};
}

int FixedFont::hitText(int pointX, int pointY, const char* text, int x, int y) {
    if (isEmpty(text)) return 0;
    int w = CELL_W * (int)std::strlen(text);
    // Both ends count: two characters at x = 10 are hit from 10 to 26. Rows below y are not part
    // of the hit area.
    return x <= pointX && pointX <= x + w && y - ASCENT <= pointY && pointY <= y ? 1 : 0;
}
