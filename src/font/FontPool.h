// The font pool: the TrueType engine, the faces named in DATA/configs/fonts.txt, the shared raster
// buffer glyphs are rendered in, and the text operations (draw, measure, hit-test) that work with
// any glyph set, TrueType or bitmap.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Error.h"
#include "font/GlyphSet.h"
#include "font/GlyphSetCache.h"
#include "gfx/gfx.h"

struct FT_LibraryRec_;
class TtfFont;

// A byte-per-pixel render target whose row 0 is the bottom row (flow 1).
struct RasterMap {
    int rows;
    int cols;
    int width;  // bytes per row
    int flow;   // 1: row 0 is the bottom row
    uint8_t* bitmap;
    int size;  // bytes in bitmap
};

class FontPool {
public:
    // Starts FreeType ("FreeType: Could not initialise !" when it cannot) and sets up the
    // 640 x 480 raster map.
    static Expected<std::unique_ptr<FontPool>> open();
    ~FontPool();  // closes every face, ends FreeType, frees the raster map
    FontPool(const FontPool&) = delete;
    FontPool& operator=(const FontPool&) = delete;

    // Opens the face `name` (a DATA/ name) and adds it to the pool; the error of TtfFont::open,
    // and the pool is left as it was.
    Status addFont(const char* name);

    // Builds the glyph set of a face (name, optionally followed by ":MSK:" and a hexadecimal
    // coverage mask) or of a bitmap font script (name ending in ".BMF"). Null when no face has
    // that name (or the script cannot be opened). Free it with freeGlyphSet. A TrueType set the
    // pool has built before is copied from glyphCache rather than rendered again. Errors: "Bad
    // vals !" for a mask that is not hexadecimal, those of loadBitmapFont and of buildGlyphSet
    // (the half-made set is freed). Articles build their sets while they are laid out, so these
    // errors surface when an article opens, never while a frame is drawn.
    Expected<GlyphSet*> makeGlyphSet(const char* name, int pointWidth, int pointHeight, int bold, int italic,
                                     int underline);
    static void freeGlyphSet(GlyphSet* set);  // null is fine

    // x is the text's left edge, y the row just below its baseline. Returns the text's width, held
    // to the range of int for any advances and spacing.
    // Drawing half-toned with a set that has no half-tone strip is the fatal "Antialiasing with
    // NULL table !": every set the pool builds has one, so only a set made by hand meets it.
    int drawText(const char* text, int x, int y, uint32_t colour, const GlyphSet* set, Pix& dst, int wholeGlyphsOnly,
                 int halfTone);
    void drawGlyph(uint32_t colour, const GlyphSet* set, int c, int x, int y, Pix& dst, int wholeGlyphsOnly,
                   int halfTone);
    // Number of leading characters whose advances first reach maxWidth (that one counted), or the
    // whole length; -1 for a null or empty text or a null set.
    int charsFitting(const char* text, const GlyphSet* set, int maxWidth);
    // The width is held to the range of int for any advances and spacing.
    TextSize textExtent(const char* text, const GlyphSet* set);
    // 1 if (pointX, pointY) lies on the text drawn at (x, y), else 0.
    int hitText(int pointX, int pointY, const char* text, int x, int y, const GlyphSet* set);

    FT_LibraryRec_* engine;
    RasterMap rasterMap;
    std::vector<std::unique_ptr<TtfFont>> fonts;  // in the order they were added
    float charSpacing;                            // extra advance after every character
    float spaceSpacing;                           // further extra advance after every space (code 32)
    GlyphSetCache glyphCache;                     // emptied when the pool is destroyed

private:
    struct Unstarted {};
    explicit FontPool(Unstarted);
    Status start();
};

// The engine's font pool: created at engine start after the fixed font, deleted at shut-down.
extern FontPool* fontPool;

// Adds every line of the font list file (each line a face's DATA/ name, cut at the first line
// feed, carriage return or tab) to `pool`. Errors: that of the lock, "Cannot open
// configs/fonts.txt file !", or the first of addFont (the faces before it stay in the pool).
Status loadFontList(FontPool& pool, const char* listName = "DATA/configs/fonts.txt");
