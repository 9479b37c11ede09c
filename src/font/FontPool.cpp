/*
 * Owns the FreeType library, the opened faces and one shared raster buffer, and turns a font name
 * plus size and style into a glyph set. A pool comes from open, and faces are added one by one or
 * from a list file. makeGlyphSet sends bitmap font names to their own loader; for other names it
 * splits off a coverage mask, finds the face and asks the cache before rendering. The caller owns
 * the set it gets and hands it back to freeGlyphSet.
 */
#include "font/FontPool.h"

#include <cstdio>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/debug.h"
#include "font/TtfFont.h"
#include "font/bfont.h"
#include "font/glyphInk.h"
#include "font/ttfEngine.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

FontPool* fontPool = nullptr;

namespace {
constexpr int RASTER_ROWS = 480;
constexpr int RASTER_COLS = 640;
constexpr const char* MASK_MARKER = ":MSK:";

// The comparison ignores case and looks only at the end of the name, so a bitmap font name
// followed by a mask is treated as a face name.
bool endsWithBmf(const char* name) {
    size_t len = std::strlen(name);
    return len >= 4 && strcasecmp(name + len - 4, ".BMF") == 0;
}

// Without a mask the five coverage levels keep their own numbers: 1-2 half-tone, 3-4 solid. A mask
// says, level by level, which become half-tone (low byte), solid (second byte) or half-tone again
// (third byte); a later byte overrides an earlier one.
void paletteFromMask(uint32_t mask, uint8_t palette[5]) {
    // Mask 0x1806 gives {0, 1, 1, 3, 3}: 0x06 selects levels 1 and 2, 0x18 in the second byte
    // levels 3 and 4. A level no byte selects becomes 0.
    for (int i = 0; i < 5; ++i) {
        palette[i] = 0;
        if (mask & (1u << i)) palette[i] = 1;
        if (mask & (0x100u << i)) palette[i] = 3;
        if (mask & (0x10000u << i)) palette[i] = 2;
    }
}
}  // namespace

FontPool::FontPool(Unstarted) : engine(nullptr), rasterMap{}, charSpacing(0), spaceSpacing(0) {}

// If start fails, the unique_ptr destroys the pool, and the null engine makes the destructor
// return at once.
Expected<std::unique_ptr<FontPool>> FontPool::open() {
    std::unique_ptr<FontPool> pool(new FontPool(Unstarted{}));
    KW_TRY(pool->start());
    return pool;
}

Status FontPool::start() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return KW_ERROR("FreeType: Could not initialise !");
    engine = lib;
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(lib, &major, &minor, &patch);
    KW_LOG("LOG: -- FreeType: version %i %i initialised !", (int)major, (int)minor);
    rasterMap.rows = RASTER_ROWS;
    rasterMap.cols = RASTER_COLS;
    rasterMap.width = RASTER_COLS;
    rasterMap.flow = 1;
    rasterMap.size = RASTER_ROWS * RASTER_COLS;
    // One byte per pixel, 307200 bytes in all, reused for each set that is rendered.
    rasterMap.bitmap = (uint8_t*)KW_MALLOC(rasterMap.size);
    return {};
}

FontPool::~FontPool() {
    if (!engine) return;  // FreeType never started: nothing was made, nothing to report
    // The faces belong to the library, so they must be closed before FT_Done_FreeType. Left to the
    // member destructors, they would be closed after it, on a library that is gone.
    glyphCache.clear();
    fonts.clear();
    FT_Done_FreeType(engine);
    engine = nullptr;
    KW_FREE(rasterMap.bitmap);
    rasterMap.bitmap = nullptr;
    KW_LOG("LOG: -- FreeType: UnInitialised !");
}

Status FontPool::addFont(const char* name) {
    KW_LOG("LOG: -- FreeType: adding [%s] to fontPool !", name);
    Expected<std::unique_ptr<TtfFont>> font = TtfFont::open(engine, name);
    if (!font.ok()) return font.takeError();
    fonts.push_back(std::move(*font));
    KW_LOG("LOG: -- FreeType: added [%s] succesfully !", name);
    return {};
}

Expected<GlyphSet*> FontPool::makeGlyphSet(const char* name, int pointWidth, int pointHeight, int bold, int italic,
                                           int underline) {
    if (!name) return nullptr;
    // This comes before the check for an empty pool, so bitmap fonts work with no face loaded.
    if (endsWithBmf(name)) return loadBitmapFont(name, pointWidth, pointHeight, bold, italic, underline);
    if (fonts.empty()) return nullptr;

    // The name is copied because the marker is cut off by writing a zero into it: "a.ttf:MSK:1806"
    // becomes face "a.ttf" with mask 0x1806. A marker with nothing after it stays part of the
    // name.
    char faceName[2048] = {};
    std::strncpy(faceName, name, sizeof faceName - 1);
    // Kept apart from the mask value because a mask of 0 is a real request: it sets the whole
    // palette to 0, while no mask leaves the levels as they are.
    bool masked = false;
    uint32_t mask = 0;
    if (char* marker = std::strstr(faceName, MASK_MARKER); marker && marker[std::strlen(MASK_MARKER)] != 0) {
        unsigned int value = 0;
        if (std::sscanf(marker + std::strlen(MASK_MARKER), "%X", &value) != 1) return KW_ERROR("Bad vals !");
        *marker = 0;
        masked = true;
        mask = value;
    }

    TtfFont* font = nullptr;
    // The search stops at the first match, so of two faces with the same name the one added
    // earlier is used.
    for (size_t i = 0; i < fonts.size() && !font; ++i)
        if (fnamecmp(fonts[i]->name, faceName) == 0) font = fonts[i].get();
    if (!font) return nullptr;

    GlyphSetKey key{font, {0, 1, 2, 3, 4}, pointWidth, pointHeight, bold, italic, underline};
    if (masked) paletteFromMask(mask, key.palette);
    if (GlyphSet* copy = glyphCache.copyOf(key)) {
        logStripMemory(copy->stripPitch, copy->stripHeight, 1);  // the log reads as if it was built
        return copy;
    }

    GlyphSet* set = newGlyphSet(pointWidth, pointHeight, bold, italic, underline, 0);
    if (Status built = buildGlyphSet(*font, *set, rasterMap, 1, key.palette); !built.ok()) {
        freeGlyphSet(set);
        return built.takeError();
    }
    // Reached only after a successful build, so a half-made set never enters the cache.
    glyphCache.keep(key, *set);
    return set;
}

// Frees the strips and ink along with the record. A plain copy shares them, so only one of the two
// may be passed here.
void FontPool::freeGlyphSet(GlyphSet* set) {
    if (!set) return;
    if (set->bits) KW_FREE(set->bits);
    if (set->halfBits) KW_FREE(set->halfBits);
    freeGlyphInk(*set);
    KW_FREE(set);
}

Status loadFontList(FontPool& pool, const char* listName) {
    Expected<LockedPath> path = LockedPath::lock(listName);
    if (!path.ok()) return path.takeError();
    FileHandle f = FileHandle::open(path->path(), "rb");
    if (!f) return KW_ERROR("Cannot open configs/fonts.txt file !");
    // readCutLine is given no length, so the buffer has the agreed line size.
    char line[CONFIG_LINE_SIZE];
    while (readCutLine(f.get(), line)) KW_TRY(pool.addFont(line));
    return {};
}

GlyphSet* newGlyphSet(int pointWidth, int pointHeight, int bold, int italic, int underline, int isBitmap) {
    auto* set = (GlyphSet*)KW_MALLOC(sizeof(GlyphSet));  // zero-filled: all tables start at 0
    set->pointWidth = pointWidth;
    set->pointHeight = pointHeight;
    set->bold = bold;
    set->italic = italic;
    set->underline = underline;
    set->isBitmap = isBitmap;
    return set;
}
