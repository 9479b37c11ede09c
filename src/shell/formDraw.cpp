/*
 * Draws shapes and text into a pixel array in memory. Lines, bevels, etched frames and focus dots
 * all end in fill, which writes opaque colour, while discs and glyphs go through blend, which
 * mixes a colour in by coverage and skips pixels off the canvas. Text finds its glyphs by byte
 * code, and textWidth adds up the same advances, so a measured width matches what is drawn.
 */
#include "shell/formDraw.h"

#include <algorithm>

namespace {
#include "shell/formFontData.inc"

// A linear search that gives null for a code the font lacks; textWidth and text then skip the
// character without moving the pen.
const FormGlyph* findGlyph(const FormFont& font, int code) {
    for (unsigned long i = 0; i < font.count; ++i)
        if (font.glyphs[i].code == code) return &font.glyphs[i];
    return nullptr;
}
}  // namespace

const FormFont& formTextFont() { return kFormText; }
const FormFont& logoTitleFont() { return kLogoTitle; }
const FormFont& logoLineFont() { return kLogoLine; }

int textWidth(const FormFont& font, const std::string& s) {
    int w = 0;
    for (unsigned char c : s)
        if (const FormGlyph* g = findGlyph(font, c)) w += g->advance;
    return w;
}

// The right and bottom edges are exclusive: x 5 with width 3 fills columns 5, 6 and 7. A part
// beyond the left edge is cut off, so x -3 with width 10 starts at column 0 and still ends after
// column 6.
void FormCanvas::fill(const FormRect& r, uint32_t colour) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    for (int y = y0; y < y1; ++y)
        std::fill(pixels.begin() + size_t(y) * width + x0, pixels.begin() + size_t(y) * width + x1, colour);
}

void FormCanvas::hline(int x, int y, int w, uint32_t colour) { fill({x, y, w, 1}, colour); }
void FormCanvas::vline(int x, int y, int h, uint32_t colour) { fill({x, y, 1, h}, colour); }

// Marks every second pixel from the top left corner: x 4 with width 7 gives dots at 4, 6, 8 and
// 10.
void FormCanvas::focusRect(const FormRect& r) {
    for (int x = r.x; x < r.x + r.w; x += 2) {
        fill({x, r.y, 1, 1}, formColour::TEXT);
        fill({x, r.y + r.h - 1, 1, 1}, formColour::TEXT);
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        fill({r.x, y, 1, 1}, formColour::TEXT);
        fill({r.x + r.w - 1, y, 1, 1}, formColour::TEXT);
    }
}

void FormCanvas::bevel(const FormRect& r, bool sunken) {
    using namespace formColour;
    uint32_t outerTL = sunken ? SHADOW : LIGHT, outerBR = sunken ? LIGHT : DARK;
    uint32_t innerTL = sunken ? DARK : FACE, innerBR = sunken ? FACE : SHADOW;
    // Order decides the corners: the bottom and right lines come after the top and left ones, so
    // the top right and bottom left pixels of each ring take the bottom-right colour.
    hline(r.x, r.y, r.w, outerTL);
    vline(r.x, r.y, r.h, outerTL);
    hline(r.x, r.y + r.h - 1, r.w, outerBR);
    vline(r.x + r.w - 1, r.y, r.h, outerBR);
    hline(r.x + 1, r.y + 1, r.w - 2, innerTL);
    vline(r.x + 1, r.y + 1, r.h - 2, innerTL);
    hline(r.x + 1, r.y + r.h - 2, r.w - 2, innerBR);
    vline(r.x + r.w - 2, r.y + 1, r.h - 2, innerBR);
}

void FormCanvas::etched(const FormRect& r) {
    using namespace formColour;
    // A shadow rectangle one pixel smaller than r, with a light one shifted by one pixel down and
    // right. For width 10 the shadow columns are 0 and 8, the light ones 1 and 9. The inner light
    // lines stop short of the far shadow lines so as not to overwrite them.
    hline(r.x, r.y, r.w - 1, SHADOW);
    vline(r.x, r.y, r.h - 1, SHADOW);
    hline(r.x, r.y + r.h - 2, r.w - 1, SHADOW);
    vline(r.x + r.w - 2, r.y, r.h - 1, SHADOW);
    hline(r.x + 1, r.y + 1, r.w - 3, LIGHT);
    vline(r.x + 1, r.y + 1, r.h - 3, LIGHT);
    hline(r.x, r.y + r.h - 1, r.w, LIGHT);
    vline(r.x + r.w - 1, r.y, r.h, LIGHT);
}

void FormCanvas::disc(int cx, int cy, int radius, uint32_t colour) {
    // Four samples per pixel give the edge a little smoothing.
    for (int y = cy - radius - 1; y <= cy + radius + 1; ++y)
        for (int x = cx - radius - 1; x <= cx + radius + 1; ++x) {
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                // Bit 0 of s picks the left or right sample and bit 1 the upper or lower one, at a
                // quarter and three quarters of the pixel. The centre is the middle of pixel (cx,
                // cy), which keeps the disc symmetric.
                double dx = x + 0.25 + 0.5 * (s & 1) - (cx + 0.5), dy = y + 0.25 + 0.5 * (s >> 1) - (cy + 0.5);
                if (dx * dx + dy * dy <= radius * radius) ++inside;
            }
            // Coverage becomes alpha: 1, 2, 3 or 4 samples inside give 63, 127, 191 or 255.
            if (inside) blend(x, y, colour, inside * 255 / 4);
        }
}

void FormCanvas::blend(int x, int y, uint32_t colour, int alpha) {
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
    uint32_t& d = pixels[size_t(y) * width + x];
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int dc = (d >> shift) & 0xff, sc = (colour >> shift) & 0xff;
        // Adding 127 rounds to the nearest value: 200 blended towards 0 with alpha 63 is 38400 /
        // 255, which gives 151 instead of the truncated 150. The top byte of the result is 0.
        out |= uint32_t((dc * (255 - alpha) + sc * alpha + 127) / 255) << shift;
    }
    d = out;
}

int FormCanvas::text(const FormFont& font, int x, int y, const std::string& s, uint32_t colour, const FormRect& clip) {
    for (unsigned char c : s) {
        const FormGlyph* g = findGlyph(font, c);
        if (!g) continue;
        // One coverage byte per pixel, rows packed without padding: row 2, column 3 of a glyph 8
        // wide is byte 19 from its offset.
        const unsigned char* bits = font.bits + g->offset;
        for (int r = 0; r < g->height; ++r)
            for (int col = 0; col < g->width; ++col) {
                int px = x + g->left + col, py = y - g->top + r;
                if (clip.contains(px, py)) blend(px, py, colour, bits[r * g->width + col]);
            }
        // The pen moves on even when the glyph was clipped away, so the returned position does not
        // depend on the clip.
        x += g->advance;
    }
    return x;
}

int FormCanvas::text(const FormFont& font, int x, int y, const std::string& s, uint32_t colour) {
    return text(font, x, y, s, colour, {0, 0, width, height});
}

void FormCanvas::stretch(const uint32_t* src, int w, int h, const FormRect& r) {
    for (int y = 0; y < r.h; ++y) {
        // Picks the nearest source row at or before the exact position: 100 rows stretched into 50
        // read row 20 for target row 10. As y stays below r.h, sy stays below h, and an empty r
        // never reaches the division.
        int sy = y * h / r.h;
        for (int x = 0; x < r.w; ++x) {
            int px = r.x + x, py = r.y + y;
            if (px >= 0 && py >= 0 && px < width && py < height)
                pixels[size_t(py) * width + px] = src[size_t(sy) * w + x * w / r.w];
        }
    }
}
