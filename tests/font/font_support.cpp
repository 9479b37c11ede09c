/*
 * Builds what the font tests draw with and draw into, and reads it back bit by bit. Hand-drawn
 * glyphs are packed into solid and half-tone strips with the lowest bit of a byte as the leftmost
 * pixel, the layout in which countBits and glyphBits read strips again. Glyphs have to be added
 * before their ink rows are derived, since later additions are not in them. Ink rows are checked
 * by drawing the same text twice, with them and from the strips alone, and comparing the pixels.
 */
#include "font_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "font/glyphInk.h"
#include "resfs/ResourceFile.h"
#include "base/debug.h"

HandGlyphs::HandGlyphs(int stripHeight, int pitch) {
    set.stripHeight = stripHeight;
    set.stripPitch = pitch;
    set.bits = (uint8_t*)KW_MALLOC(pitch * stripHeight + 8);
    set.halfBits = (uint8_t*)KW_MALLOC(pitch * stripHeight + 8);
}

HandGlyphs::~HandGlyphs() {
    freeGlyphInk(set);
    KW_FREE(set.bits);
    KW_FREE(set.halfBits);
}

void HandGlyphs::useInkRows(bool on) {
    if (on) deriveGlyphInk(set);
    else freeGlyphInk(set);
}

void HandGlyphs::add(int c, const std::vector<std::string>& rows, int advance, int bottom) {
    // The widest row sets the width; pixels missing from shorter rows stay empty. Bits are only
    // set here, never cleared, so the code relies on strips that start out zero.
    int width = 0;
    for (const auto& r : rows) width = std::max(width, (int)r.size());
    set.offset[c] = next_;
    set.glyphWidth[c] = width;
    set.advance[c] = advance;
    set.bottom[c] = bottom;
    int firstRow = set.stripHeight - (int)rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t k = 0; k < rows[i].size(); ++k) {
            // In a 5-row strip, 2 rows go to strip rows 3 and 4. Pixel 10 of a row lands in the
            // glyph's second byte, bit 2.
            long byte = (long)(firstRow + i) * set.stripPitch + next_ + k / 8;
            uint8_t bit = (uint8_t)(1u << (k % 8));
            char ch = rows[i][k];
            if (ch == '#' || ch == '*') set.bits[byte] |= bit;
            if (ch == '+' || ch == '*') set.halfBits[byte] |= bit;
        }
    // A width of 13 takes 2 bytes. The bytes of all glyphs together must fit in the pitch, or a
    // row would run on into the next.
    next_ += (width + 7) / 8;
}

Canvas::Canvas(int w, int h, uint32_t fill) {
    createPix(pix, w, h);
    std::fill(pix.pixels, pix.pixels + w * h, fill);
}

Canvas::~Canvas() { freePix(pix); }

int Canvas::count(uint32_t value) const { return (int)std::count(pix.pixels, pix.pixels + pix.width * pix.height, value); }

void Canvas::inkRows(uint32_t background, int& first, int& last) const {
    first = last = -1;
    for (int y = 0; y < pix.height; ++y)
        for (int x = 0; x < pix.width; ++x)
            if (at(x, y) != background) {
                if (first < 0) first = y;
                last = y;
            }
}

void Canvas::inkColumns(uint32_t background, int& first, int& last) const {
    first = last = -1;
    for (int x = 0; x < pix.width; ++x)
        for (int y = 0; y < pix.height; ++y)
            if (at(x, y) != background) {
                if (first < 0) first = x;
                last = x;
            }
}

// The file-access layer starts afresh for every test; faces of the test's own pool give their
// files back when the fixture is destroyed, after TearDown, so the layer stays open until then.
void FontFolder::SetUp() {
    ResourceFile::resetForTests();
    writeFile("data.rs", "");
    copyFace("liberation/LiberationSans-Regular.ttf");
    copyFace("dejavu/DejaVuSerif.ttf");
}

void FontFolder::copyFace(const std::string& file) {
    std::string bytes = readFile("/usr/share/fonts/truetype/" + file);
    // ASSERT returns from this function only, so SetUp goes on to the next face.
    ASSERT_FALSE(bytes.empty()) << file;
    writeFile(file.substr(file.find('/') + 1), bytes);
}

namespace {
int countBits(const GlyphSet& set, const uint8_t* strip, int c) {
    int n = 0;
    for (int r = 0; r < set.stripHeight; ++r)
        for (int k = 0; k < set.glyphWidth[c]; ++k)
            n += (strip[(long)r * set.stripPitch + set.offset[c] + k / 8] >> (k % 8)) & 1;
    return n;
}
}  // namespace

int FontFolder::solidBits(const GlyphSet& set, int c) { return countBits(set, set.bits, c); }
int FontFolder::halfBits(const GlyphSet& set, int c) { return set.halfBits ? countBits(set, set.halfBits, c) : 0; }

// The result leaves out the glyph's offset and the pitch, so one glyph can be compared between
// sets laid out differently; width and strip height must still agree.
std::vector<uint8_t> FontFolder::glyphBits(const GlyphSet& set, const uint8_t* strip, int c) {
    std::vector<uint8_t> out;
    for (int r = 0; r < set.stripHeight; ++r)
        for (int k = 0; k < set.glyphWidth[c]; ++k)
            out.push_back((strip[(long)r * set.stripPitch + set.offset[c] + k / 8] >> (k % 8)) & 1);
    return out;
}

void writePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row((size_t)w * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[(size_t)y * w + x];
            // 0x204060 becomes the bytes 0x20, 0x40, 0x60; the casts keep the low 8 bits and the
            // top byte of the pixel is dropped.
            row[(size_t)x * 3] = (png_byte)(p >> 16);
            row[(size_t)x * 3 + 1] = (png_byte)(p >> 8);
            row[(size_t)x * 3 + 2] = (png_byte)p;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void expectInkRowsDrawLikeStrips(FontPool& pool, const GlyphSet& set) {
    // Without ink rows both pictures would be drawn from the strips and the comparison would prove
    // nothing.
    ASSERT_NE(set.ink, nullptr);
    GlyphSet stripsOnly = set;  // shares the strips, as a copy made to change the underline does
    stripsOnly.ink = nullptr;
    std::string text;
    // Code 0 is left out because it would end the C string given to drawText.
    for (int c = 1; c < 256; ++c) text += (char)c;
    const int height = 3 * set.stripHeight + 8;
    for (int halfTone : {0, 1})
        for (int shift : {-5, 0, 3, 7}) {
            int lines = 0;
            Canvas fast(640, height, 0x204060), slow(640, height, 0x204060);
            for (size_t from = 0; from < text.size(); ++lines) {
                // Even lines have their baseline at stripHeight + 4 and odd ones a strip height
                // lower, so later lines are drawn over earlier ink and half-tone pixels average
                // with it.
                const int y = set.stripHeight + 4 + lines % 2 * set.stripHeight;  // lines overlap
                // The count includes the character that reaches 600, so it is at least 1 here and
                // the loop moves on.
                const int fits = pool.charsFitting(text.c_str() + from, &set, 600);
                const std::string line = text.substr(from, (size_t)fits);
                pool.drawText(line.c_str(), shift, y, 0xffffff, &set, fast.pix, 0, halfTone);
                pool.drawText(line.c_str(), shift, y, 0xffffff, &stripsOnly, slow.pix, 0, halfTone);
                from += (size_t)fits;
            }
            for (int i = 0; i < 640 * height; ++i)
                ASSERT_EQ(fast.pix.pixels[i], slow.pix.pixels[i])
                    << "half-tone " << halfTone << " shift " << shift << " pixel " << i % 640 << "," << i / 640;
        }
}
