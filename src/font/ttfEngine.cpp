// Building TrueType glyph sets: every code of a face is loaded as a scaled, hinted outline, placed
// in the middle of the pool's raster buffer, rendered there and packed into one-bit strips.
//
// How this maps onto FreeType 2: the face's glyph slot is the glyph container and an FT_Size of the
// face, activated for the build, is the instance (96 dpi, character size in 1/64 point). The
// outline is copied with FT_Outline_New/FT_Outline_Copy, moved with FT_Outline_Translate and
// measured with FT_Outline_Get_CBox (the box of all its points). FT_Outline_Get_Bitmap renders it
// as an 8-bit coverage image into the raster buffer, whose negative pitch tells FreeType that row 0
// is the bottom row. The old five-level gray renderer is reproduced by mapping each coverage value
// to the nearest level (coverage x 4 / 255, rounded) and that level through the gray palette, so
// the packing thresholds keep their meaning. FreeType 2's gray rasteriser measures the exact area
// covered, so thin stems never vanish: it needs neither the high-precision setting nor a drop-out
// pass, which only existed for the old renderer's sampled scan conversion.
#include "font/ttfEngine.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_OUTLINE_H
#include FT_SIZES_H

#include "base/debug.h"
#include "font/TtfFont.h"
#include "font/glyphInk.h"

namespace {
constexpr int DPI = 96;
constexpr FT_Pos CENTRE_X = 320 * 64;  // the middle of the raster buffer, in 1/64 pixel
constexpr FT_Pos CENTRE_Y = 240 * 64;
constexpr int BASELINE_ROW = 240;
constexpr int MAX_GLYPH_W = 320;
constexpr int MAX_GLYPH_H = 240;
constexpr int EXTREME = 100000000;

struct PixelBox {
    int xMin, yMin, xMax, yMax;
};

int clampToInt(double v) { return (int)std::fmax(-1e9, std::fmin(1e9, v)); }

// The box grows one pixel on every side of the outline's points; an exact 0 stays 0.
PixelBox pixelBox(const FT_BBox& b) {
    auto lower = [](FT_Pos v) { return v == 0 ? 0 : clampToInt(std::trunc(v / 64.0 - 1)); };
    auto upper = [](FT_Pos v) { return v == 0 ? 0 : clampToInt(std::trunc(v / 64.0 + 1)); };
    return {lower(b.xMin), lower(b.yMin), upper(b.xMax), upper(b.yMax)};
}

// Slants the outline: each point moves right by 8 / pointHeight pixels per pixel of height above
// the outline's lowest point.
void shearItalic(FT_Outline& outline, int pointHeight) {
    if (outline.n_points < 1) return;
    FT_Pos minY = outline.points[0].y;
    for (int i = 1; i < outline.n_points; ++i) minY = std::min(minY, outline.points[i].y);
    float reciprocal = 1.0f / (float)std::max(pointHeight, 1);
    for (int i = 0; i < outline.n_points; ++i) {
        double shift = (double)(outline.points[i].y - minY) * 0.015625 * reciprocal * 8.0 * 64.0;
        outline.points[i].x += (FT_Pos)clampToInt(std::trunc(shift));
    }
}

// The outline copies of one build, one a code; each is given back to FreeType when rendered, and
// whatever is left when the build stops early goes with the owner.
class OutlineCopies {
public:
    explicit OutlineCopies(FT_Library engine) : engine_(engine), outlines_(256) {}
    ~OutlineCopies() {
        for (FT_Outline& outline : outlines_) done(outline);
    }
    OutlineCopies(const OutlineCopies&) = delete;
    OutlineCopies& operator=(const OutlineCopies&) = delete;

    FT_Outline& operator[](int c) { return outlines_[c]; }
    void done(FT_Outline& outline) {
        if (outline.points || outline.contours) FT_Outline_Done(engine_, &outline);
        outline = FT_Outline{};
    }

private:
    FT_Library engine_;
    std::vector<FT_Outline> outlines_;
};

// Loads code c of the face as a hinted outline into `copy`, a copy the build may change.
GlyphFailure loadOutline(TtfFont& font, int c, FT_Outline& copy, FT_Pos& advance) {
    if (FT_Load_Glyph(font.face, font.glyphIndex(c), FT_LOAD_NO_BITMAP) != 0) return GlyphFailure::LOAD_GLYPH;
    if (font.glyph->format != FT_GLYPH_FORMAT_OUTLINE) return GlyphFailure::GLYPH_OUTLINE;
    const FT_Outline& source = font.glyph->outline;
    if (FT_Outline_New(font.engine, source.n_points, source.n_contours, &copy) != 0) {
        copy = FT_Outline{};
        return GlyphFailure::NEW_OUTLINE;
    }
    if (FT_Outline_Copy(&source, &copy) != 0) return GlyphFailure::COPY_OUTLINE;
    advance = font.glyph->advance.x;
    return GlyphFailure::NONE;
}

// Packing reads the box and one column to its right; all of it must lie in the raster buffer.
GlyphFailure checkGlyphBox(const PixelBox& b, const RasterMap& raster) {
    if (b.xMax - b.xMin >= MAX_GLYPH_W || b.xMax >= raster.cols) return GlyphFailure::TOO_WIDE;
    if (b.yMax - b.yMin >= MAX_GLYPH_H || b.yMax > raster.rows) return GlyphFailure::TOO_TALL;
    if (b.xMin < 0 || b.yMin < 0) return GlyphFailure::INTERNAL;
    return GlyphFailure::NONE;
}

// Coverage 0...255 -> nearest of the five levels -> the palette's byte for that level.
void grayLevels(const uint8_t palette[5], uint8_t table[256]) {
    for (int v = 0; v < 256; ++v) table[v] = palette[(v * 4 + 127) / 255];
}

void applyGrayLevels(RasterMap& raster, const PixelBox& b, const uint8_t table[256]) {
    for (int row = std::max(b.yMin, 0); row < std::min(b.yMax, raster.rows); ++row) {
        uint8_t* p = raster.bitmap + (long)row * raster.width;
        for (int col = std::max(b.xMin, 0); col <= std::min(b.xMax, raster.cols - 1); ++col) p[col] = table[p[col]];
    }
}

// Renders the outline into the part of the raster buffer under its pixel box. The box holds every
// pixel the outline touches, so rendering just there, with the outline moved by whole pixels to
// the box's corner, gives the same bytes as rendering into the whole buffer, and FreeType does not
// sweep the empty rest of the buffer.
GlyphFailure renderOutline(TtfFont& font, FT_Outline& outline, RasterMap& raster, const PixelBox& b) {
    if (b.xMax <= b.xMin || b.yMax <= b.yMin || outline.n_points < 1) return GlyphFailure::NONE;
    FT_Bitmap target{};
    target.rows = (unsigned)(b.yMax - b.yMin);
    target.width = (unsigned)(b.xMax - b.xMin);
    target.pitch = -raster.width;  // row 0 at the bottom
    target.buffer = raster.bitmap + (long)b.yMin * raster.width + b.xMin;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    target.num_grays = 256;
    FT_Outline_Translate(&outline, -(FT_Pos)b.xMin * 64, -(FT_Pos)b.yMin * 64);
    if (FT_Outline_Get_Bitmap(font.engine, &outline, &target) != 0) return GlyphFailure::OUTLINE_BITMAP;
    return GlyphFailure::NONE;
}

// Leaves the raster buffer empty again where the glyph was rendered.
void clearGlyphArea(RasterMap& raster, const PixelBox& b) {
    int x0 = std::max(b.xMin - 2, 0), x1 = std::min(b.xMax, raster.cols);
    if (x1 <= x0) return;
    for (int row = std::max(b.yMin - 2, 0); row < std::min(b.yMax, raster.rows); ++row)
        std::memset(raster.bitmap + (long)row * raster.width + x0, 0, (size_t)(x1 - x0));
}

// The strips were filled bottom row first; drawing wants them top row first.
void flipRows(uint8_t* strip, int pitch, int rows) {
    std::vector<uint8_t> tmp((size_t)pitch);
    for (int i = 0; i < rows / 2; ++i) {
        uint8_t* a = strip + (long)i * pitch;
        uint8_t* b = strip + (long)(rows - 1 - i) * pitch;
        std::memcpy(tmp.data(), a, (size_t)pitch);
        std::memcpy(a, b, (size_t)pitch);
        std::memcpy(b, tmp.data(), (size_t)pitch);
    }
}
}  // namespace

Error glyphError(GlyphFailure failure) {
    switch (failure) {
        case GlyphFailure::LOAD_GLYPH:
            return KW_ERROR("FreeType: TT_Load_Glyph failed !");
        case GlyphFailure::GLYPH_OUTLINE:
            return KW_ERROR("FreeType: TT_Get_Glyph_Outline failed !");
        case GlyphFailure::NEW_OUTLINE:
            return KW_ERROR("FreeType: TT_New_Outline failed !");
        case GlyphFailure::COPY_OUTLINE:
            return KW_ERROR("FreeType: TT_Copy_Outline !");
        case GlyphFailure::OUTLINE_BITMAP:
            return KW_ERROR("FreeType: TT_Get_Outline_Bitmap failed !");
        case GlyphFailure::TOO_WIDE:
            return KW_ERROR("Glyph is too large (X)!");
        case GlyphFailure::TOO_TALL:
            return KW_ERROR("Glyph is too large (Y)!");
        case GlyphFailure::NONE:
        case GlyphFailure::INTERNAL:
            break;
    }
    return KW_ERROR("Internal error !");
}

Status buildGlyphSet(TtfFont& font, GlyphSet& set, RasterMap& raster, int halfTone, const uint8_t palette[5]) {
    if (FT_Activate_Size(font.instance) != 0 ||
        FT_Set_Char_Size(font.face, (FT_F26Dot6)set.pointWidth * 64, (FT_F26Dot6)set.pointHeight * 64, DPI, DPI) != 0)
        return KW_ERROR("FreeType: Could not set character size !");
    font.instanceMetrics = font.instance->metrics;

    // Each step of the two loops below reports a failure as a GlyphFailure; the error is made once,
    // after the loop stopped.
    GlyphFailure failure = GlyphFailure::NONE;
    OutlineCopies outlines(font.engine);
    std::vector<PixelBox> boxes(256);
    int running = 0;
    int minX = EXTREME, minY = EXTREME, maxX = -EXTREME, maxY = -EXTREME;
    for (int c = 0; c < 256; ++c) {
        FT_Pos a = 0;
        FT_Outline& outline = outlines[c];
        if ((failure = loadOutline(font, c, outline, a)) != GlyphFailure::NONE) return glyphError(failure);
        if (set.italic) shearItalic(outline, set.pointHeight);
        FT_Outline_Translate(&outline, CENTRE_X, CENTRE_Y);
        FT_BBox cbox;
        FT_Outline_Get_CBox(&outline, &cbox);
        const PixelBox b = boxes[c] = pixelBox(cbox);
        const int w = b.xMax - b.xMin;
        // A face's glyphs are untrusted: keep them inside the raster.
        if (w > 0 && (failure = checkGlyphBox(b, raster)) != GlyphFailure::NONE) return glyphError(failure);
        set.advance[c] = std::max((int)((a + 32) / 64), w + 1);
        set.offset[c] = running;
        set.glyphWidth[c] = w;
        running += w;
        if (w > 0 && b.yMax - b.yMin > 0) {
            minX = std::min(minX, b.xMin);
            minY = std::min(minY, b.yMin);
            maxX = std::max(maxX, b.xMax);
            maxY = std::max(maxY, b.yMax);
        }
    }

    if (minX == EXTREME || minY == EXTREME || maxX == -EXTREME || maxY == -EXTREME) return KW_ERROR("Internal error !");
    const int H = maxY - minY + 1, W = running;
    if (H < 1 || W < 1) return KW_ERROR("Internal error !");
    set.stripPitch = W;
    set.stripHeight = H;
    if (W < 256 || H < 4) return KW_ERROR("Internal error !");
    set.bits = (uint8_t*)KW_MALLOC(W * H + 8);
    if (halfTone) set.halfBits = (uint8_t*)KW_MALLOC(W * H + 8);
    logStripMemory(W, H, halfTone);
    std::memset(raster.bitmap, 0, (size_t)raster.size);
    uint8_t levels[256];
    grayLevels(palette, levels);

    for (int c = 0; c < 256; ++c) {
        const PixelBox& b = boxes[c];
        failure = renderOutline(font, outlines[c], raster, b);
        outlines.done(outlines[c]);
        if (failure != GlyphFailure::NONE) break;
        applyGrayLevels(raster, b, levels);
        set.bottom[c] = b.yMin - BASELINE_ROW;
        failure = packGlyph(c, b.xMin, b.yMin, b.xMax, b.yMax, raster, set, halfTone);
        clearGlyphArea(raster, b);
        if (failure != GlyphFailure::NONE) break;
    }
    if (failure != GlyphFailure::NONE) {
        std::memset(raster.bitmap, 0, (size_t)raster.size);  // the next build starts from an empty raster
        return glyphError(failure);
    }
    flipRows(set.bits, W, H);
    if (set.halfBits) flipRows(set.halfBits, W, H);
    deriveGlyphInk(set);
    return {};
}

void logStripMemory(int pitch, int height, int halfTone) {
    if (halfTone)
        KW_LOG("WASTED: %i memory for antialiased glyphs.", 2 * pitch * height);
    else
        KW_LOG("WASTED: %i memory for glyphs.", pitch * height);
}

GlyphFailure packGlyph(int c, int xMin, int yMin, int xMax, int yMax, const RasterMap& raster, GlyphSet& set,
                       int halfTone) {
    const int w = set.glyphWidth[c];
    if (w < 1) return GlyphFailure::NONE;
    if (xMax - xMin >= MAX_GLYPH_W) return GlyphFailure::TOO_WIDE;
    if (yMax - yMin >= MAX_GLYPH_H) return GlyphFailure::TOO_TALL;
    if (xMin < 0 || yMin < 0 || xMax < 0 || yMax < 0 || set.offset[c] < 0 || set.offset[c] + w > set.stripPitch)
        return GlyphFailure::INTERNAL;
    // Beyond what the build guarantees: every read stays in the raster, every write in the strips.
    if (xMax >= raster.cols || yMax > raster.rows || yMax - yMin > set.stripHeight || xMin + w > xMax)
        return GlyphFailure::INTERNAL;

    for (int r = 0; r < yMax - yMin; ++r) {
        const uint8_t* src = raster.bitmap + (long)(yMin + r) * raster.width + xMin;
        uint8_t* solid = set.bits + (long)r * set.stripPitch + set.offset[c];
        uint8_t* half = halfTone && set.halfBits ? set.halfBits + (long)r * set.stripPitch + set.offset[c] : nullptr;
        for (int k = 0; k < w; ++k) {
            const uint8_t v = src[k], bit = (uint8_t)(1u << (k & 7));
            if (half && (v == 1 || v == 2)) half[k >> 3] |= bit;
            bool isSolid = set.bold ? v >= 2 || src[k + 1] >= 2 : v >= 3;
            if (isSolid) solid[k >> 3] |= bit;
        }
    }
    return GlyphFailure::NONE;
}
