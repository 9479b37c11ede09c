/*
 * Turns text into glyph images with FreeType and blends them onto a canvas. Each object owns one
 * FreeType library and one face, kept as untyped pointers so that the header needs no FreeType
 * types. The pixel size is state of the face, so each method that depends on it sets it again
 * before loading. Drawing and measuring both walk the decoded code points and add up whole-pixel
 * advances, without kerning.
 */
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "canvas.h"
#include "output.h"

namespace {
FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

Lettering::Lettering(const char* path) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) fail("cannot start FreeType");
    if (FT_New_Face(library, path, 0, &face) != 0) fail(std::string("cannot read the font ") + path);
    library_ = library;
    face_ = face;
}

Lettering::~Lettering() {
    // The face goes first, because closing the library also frees the faces still open in it.
    FT_Done_Face(asFace(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

unsigned Lettering::glyphIndex(uint32_t codePoint) const { return FT_Get_Char_Index(asFace(face_), codePoint); }

int Lettering::ascender(int pixels) {
    FT_Set_Pixel_Sizes(asFace(face_), 0, FT_UInt(pixels));
    // FreeType's metrics are in 1/64 pixel: 832 >> 6 = 13.
    return int(asFace(face_)->size->metrics.ascender >> 6);
}

GlyphImage Lettering::glyph(uint32_t codePoint, int pixels, bool monochrome) {
    FT_Face face = asFace(face_);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    GlyphImage out;
    FT_Int32 flags = FT_LOAD_RENDER | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    // A failed load returns an empty image with no advance, so draw passes over it. A character
    // the face lacks does not fail; it loads glyph 0.
    if (FT_Load_Char(face, codePoint, flags) != 0) return out;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // Adding 32 rounds to the nearest pixel: 500 / 64 is 7.8 and gives 8.
    out.advance = int((slot->advance.x + 32) >> 6);
    // The levels are copied out because the next load reuses the face's glyph slot.
    out.grey.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            // Monochrome rows hold eight pixels per byte, leftmost in the top bit: x = 10 is byte
            // 1, shifted right by 5.
            uint8_t v = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                                                : row[x];
            out.grey[size_t(y) * out.width + x] = v;
        }
    return out;
}

int Lettering::draw(Canvas& canvas, const std::string& text, float x, float baseline, int pixels, Rgb colour,
                    float alpha) {
    float pen = x;
    for (uint32_t c : decodeUtf8(text)) {
        GlyphImage g = glyph(c, pixels);
        // Rows count downwards while top is measured upwards from the baseline, hence the
        // subtraction.
        int gx = int(pen + 0.5f) + g.left, gy = int(baseline) - g.top;
        for (int y = 0; y < g.height; ++y)
            for (int px = 0; px < g.width; ++px)
                canvas.blend(gx + px, gy + y, colour, alpha * g.grey[size_t(y) * g.width + px] / 255.0f);
        pen += float(g.advance);
    }
    return int(pen - x + 0.5f);
}

int Lettering::measure(const std::string& text, int pixels) {
    int width = 0;
    for (uint32_t c : decodeUtf8(text)) {
        FT_Face face = asFace(face_);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
        // Loads without rendering, but with the same default hinting as draw, so the two widths
        // agree.
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += int((face->glyph->advance.x + 32) >> 6);
    }
    return width;
}

void Lettering::drawCentred(Canvas& canvas, const std::string& text, float x, float baseline, int pixels,
                            Rgb colour, float alpha) {
    draw(canvas, text, x - float(measure(text, pixels)) / 2, baseline, pixels, colour, alpha);
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        // The mask keeps the lead byte's payload: 0xC5 0x82 gives 5, then (5 << 6) | 2 = 0x142.
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        // The length test stops a sequence cut off by the end of the text from reading past it.
        for (int k = 1; k <= extra && i + size_t(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}
