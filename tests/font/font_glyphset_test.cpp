// TrueType glyph sets built from the Debian faces: metrics, strips, styles, masks, side files and
// the errors of broken faces.
#include <cstring>
#include <memory>
#include <string>

#include "base/debug.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "font/TtfFont.h"
#include "font/ttfEngine.h"
#include "font_support.h"
#include "resfs/ArchiveFixture.h"

namespace {
constexpr uint32_t WHITE = 0xffffff;

class GlyphSets : public FontFolder {
protected:
    void SetUp() override {
        FontFolder::SetUp();
        // SANS is added first, which makes it fonts[0]; the side file tests look it up by that
        // index.
        ASSERT_TRUE(pool.addFont(SANS).ok());
        ASSERT_TRUE(pool.addFont(SERIF).ok());
    }
    void TearDown() override {
        // The sets belong to the caller of makeGlyphSet and not to the pool, so the fixture
        // collects them in made and frees them here.
        for (GlyphSet* s : made) FontPool::freeGlyphSet(s);
    }
    GlyphSet& make(const char* name, int w, int h, int bold = 0, int italic = 0, int underline = 0) {
        GlyphSet* s = orFatal(pool.makeGlyphSet(name, w, h, bold, italic, underline));
        EXPECT_NE(s, nullptr) << name;
        // EXPECT_NE only records the failure and goes on, and an ASSERT cannot be used in a
        // function that returns a value. Without the abort a null pointer would be turned into a
        // reference.
        if (!s) std::abort();
        made.push_back(s);
        return *s;
    }
    static int totalBits(const GlyphSet& s, bool half) {
        int n = 0;
        for (int c = 0; c < 256; ++c) n += half ? halfBits(s, c) : solidBits(s, c);
        return n;
    }
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    // Must stay below poolOwner: members are initialised in order of declaration, and this
    // reference is taken from it.
    FontPool& pool = *poolOwner;
    std::vector<GlyphSet*> made;
};
}  // namespace

TEST_F(GlyphSets, MetricsHoldForEveryCodeAndStyle) {
    struct Case {
        const char* face;
        int w, h, bold, italic;
    } cases[] = {{SANS, 12, 12, 0, 0}, {SANS, 12, 12, 1, 0}, {SANS, 12, 12, 0, 1}, {SERIF, 20, 16, 1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.face << " " << k.w << "x" << k.h << " b" << k.bold << " i" << k.italic);
        const GlyphSet& s = make(k.face, k.w, k.h, k.bold, k.italic);
        EXPECT_EQ(s.isBitmap, 0);
        EXPECT_EQ(s.pointWidth, k.w);
        EXPECT_EQ(s.pointHeight, k.h);
        EXPECT_GE(s.stripHeight, 4);
        // Glyphs lie side by side in the strip without gaps, so each offset is the sum of the
        // widths before it and the full sum is the pitch. A glyph of width 0 shares its offset
        // with the next one.
        int running = 0;
        for (int c = 0; c < 256; ++c) {
            ASSERT_GE(s.advance[c], s.glyphWidth[c] + 1) << c;
            ASSERT_EQ(s.offset[c], running) << c;
            running += s.glyphWidth[c];
        }
        EXPECT_EQ(s.stripPitch, running);
        EXPECT_EQ(s.glyphWidth[' '], 0);  // an empty outline: no box, nothing to draw
        EXPECT_EQ(s.bottom[' '], -240);
        EXPECT_EQ(s.bottom['H'], -1);  // standing on the baseline; the box adds one row below
        EXPECT_LT(s.bottom['g'], -1);  // a descender
        EXPECT_GT(solidBits(s, 'H'), 0);
    }
}

TEST_F(GlyphSets, LettersAreDrawnAboveTheBaselineAtTheRequestedSize) {
    const GlyphSet& s = make(SANS, 12, 12);  // 16 pixels to the em at 96 dpi
    Canvas canvas(100, 40);
    pool.drawText("H", 10, 30, WHITE, &s, canvas.pix, 0, 1);
    int top, bottom, left, right;
    canvas.inkRows(0, top, bottom);
    canvas.inkColumns(0, left, right);
    EXPECT_EQ(bottom, 29);                 // the row above y
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels to the em, and 0.73 of that is 11.7 rows;
    // the tolerance of one row leaves room for rounding.
    EXPECT_NEAR(bottom - top + 1, 12, 1);  // cap height of the face, about 0.73 em
    EXPECT_EQ(left, 11);                   // one blank column of the box, then the stem
    EXPECT_GT(canvas.count(WHITE), 20);
    Canvas g(100, 40);
    pool.drawText("g", 10, 30, WHITE, &s, g.pix, 0, 1);
    g.inkRows(0, top, bottom);
    EXPECT_GE(bottom, 31);  // descends below y
}

TEST_F(GlyphSets, DefaultPaletteGivesHalfToneEdgesMasksChooseLevels) {
    const GlyphSet& plain = make(SANS, 12, 12);
    // The face is found although folder and file name are written in another case. The mask is
    // hexadecimal: 1E00 has bits 9 to 12 set, one for each of the four levels made solid.
    const GlyphSet& solidOnly = make("data/FONTS/liberationsans-regular.TTF:MSK:1E00", 12, 12);
    const GlyphSet& nothing = make("DATA/fonts/LiberationSans-Regular.ttf:MSK:0", 12, 12);
    EXPECT_GT(totalBits(plain, true), 0);
    EXPECT_EQ(totalBits(solidOnly, true), 0);  // levels 1-4 solid: no half-tone pixel anywhere
    // Pixels that the default palette shows in half-tone are solid here, so the solid count must
    // rise.
    EXPECT_GT(totalBits(solidOnly, false), totalBits(plain, false));
    EXPECT_EQ(totalBits(nothing, true) + totalBits(nothing, false), 0);
    // A background other than black is used so that glyph pixels wrongly painted in black would be
    // noticed too.
    Canvas canvas(200, 40, 0x123456);
    pool.drawText("Hello", 0, 30, WHITE, &nothing, canvas.pix, 0, 1);
    EXPECT_EQ(canvas.count(0x123456), 200 * 40);
}

TEST_F(GlyphSets, MaskMarkerWithoutDigitsIsPartOfTheNameBadDigitsAreAnError) {
    // A face that is not in the pool gives null without an error. With no digits after the marker
    // the whole string is taken as a name, which matches no face; with "zz" the marker counts, and
    // the unreadable value is an error.
    EXPECT_EQ(orFatal(pool.makeGlyphSet("DATA/fonts/LiberationSans-Regular.ttf:MSK:", 12, 12, 0, 0, 0)), nullptr);
    EXPECT_EQ(orFatal(pool.makeGlyphSet("DATA/fonts/Other.ttf", 12, 12, 0, 0, 0)), nullptr);
    EXPECT_EQ(errorOf(pool.makeGlyphSet("DATA/fonts/LiberationSans-Regular.ttf:MSK:zz", 12, 12, 0, 0, 0)),
              "Bad vals !");
    std::unique_ptr<FontPool> empty = orFatal(FontPool::open());
    // A pool without faces answers like one that lacks the name: null, not an error.
    EXPECT_EQ(orFatal(empty->makeGlyphSet(SANS, 12, 12, 0, 0, 0)), nullptr);
}

TEST_F(GlyphSets, BoldWidensEverySolidRun) {
    const GlyphSet& plain = make(SANS, 12, 12);
    const GlyphSet& bold = make(SANS, 12, 12, 1);
    EXPECT_GT(totalBits(bold, false), totalBits(plain, false));
    // Besides the bits in the strips, the drawn result is compared, with the same letter at the
    // same place on two canvases.
    Canvas a(60, 30), b(60, 30);
    pool.drawText("l", 0, 25, WHITE, &plain, a.pix, 0, 0);
    pool.drawText("l", 0, 25, WHITE, &bold, b.pix, 0, 0);
    EXPECT_GT(b.count(WHITE), a.count(WHITE));
}

TEST_F(GlyphSets, ItalicSlantsTheUpperRowsToTheRight) {
    const GlyphSet& upright = make(SANS, 12, 12);
    const GlyphSet& italic = make(SANS, 12, 12, 0, 1);
    EXPECT_GT(italic.glyphWidth['l'], upright.glyphWidth['l'] + 4);  // 8/12 px per row over ~12 rows
    Canvas canvas(60, 30);
    pool.drawText("l", 0, 25, WHITE, &italic, canvas.pix, 0, 0);
    int lowLeft, lowRight, highLeft, highRight;
    auto rowInk = [&](int y, int& l, int& r) {
        l = r = -1;
        // The first inked column goes to l, and r is moved on with each further one. A row without
        // ink leaves both at -1.
        for (int x = 0; x < 60; ++x)
            if (canvas.at(x, y) == WHITE) (l < 0 ? l : r) = x, r = x;
    };
    rowInk(23, lowLeft, lowRight);
    rowInk(14, highLeft, highRight);
    // The rows are nine apart, which at 8/12 pixel a row is a shift of about 6 columns; more than
    // 3 is asked for. Should the upper row hold no ink, its -1 makes the check fail.
    EXPECT_GT(highLeft, lowLeft + 3);
}

TEST_F(GlyphSets, SideFileSubstitutesGlyphIndices) {
    // The fixture's pool read its face before the side file was written, so this set shows the
    // glyphs without substitution and serves as the reference.
    const GlyphSet& before = make(SANS, 12, 12);
    int wIndex = (int)pool.fonts[0]->glyphIndex('W');
    std::string lines;
    // The file must have eighteen entries, each a character and a glyph index. Repeating one entry
    // fills every slot, and slot 17 is the last.
    for (int i = 0; i < 18; ++i) lines += "a " + std::to_string(wIndex) + "\n";
    writeFile("LiberationSans-Regular.ttt", lines);
    std::unique_ptr<FontPool> otherOwner = orFatal(FontPool::open());
    FontPool& other = *otherOwner;
    ASSERT_TRUE(other.addFont(SANS).ok());
    EXPECT_EQ(other.fonts[0]->plSubst[17][0], 'a');
    EXPECT_TRUE(logContains("FreeType: plHack-Scaned [a][97][" + std::to_string(wIndex) + "] "));
    GlyphSet* after = orFatal(other.makeGlyphSet(SANS, 12, 12, 0, 0, 0));
    ASSERT_NE(after, nullptr);
    // 'a' now has the width, advance and pixels of 'W', while 'b', which the file does not name,
    // keeps its own.
    EXPECT_EQ(after->glyphWidth['a'], before.glyphWidth['W']);
    EXPECT_EQ(after->advance['a'], before.advance['W']);
    EXPECT_EQ(glyphBits(*after, after->bits, 'a'), glyphBits(before, before.bits, 'W'));
    EXPECT_EQ(glyphBits(*after, after->bits, 'b'), glyphBits(before, before.bits, 'b'));
    FontPool::freeGlyphSet(after);
}

TEST_F(GlyphSets, WithoutSideFileCodeZeroTakesGlyphZero) {
    // With no side file the first substitution slot holds code 0, and looking up code 0 gives
    // glyph 0.
    EXPECT_EQ(pool.fonts[0]->plSubst[0][0], 0);
    EXPECT_EQ(pool.fonts[0]->glyphIndex(0), 0u);
}

TEST_F(GlyphSets, BrokenSideFilesAreErrors) {
    std::string line = "a 36\n", seventeen;
    for (int i = 0; i < 17; ++i) seventeen += line;
    // Three ways to fail: one line short of eighteen, a line without its glyph index, and an empty
    // file. The second has nineteen lines, so it is not refused for being too short.
    for (const std::string& file : {seventeen, line + "b\n" + seventeen, std::string()}) {
        writeFile("LiberationSans-Regular.ttt", file);
        std::unique_ptr<FontPool> otherOwner = orFatal(FontPool::open());
        FontPool& other = *otherOwner;
        EXPECT_EQ(errorOf(other.addFont(SANS)), "Error parsing *.TTT file !") << file;
        // A face whose side file fails must not stay in the pool half loaded.
        EXPECT_TRUE(other.fonts.empty());
    }
}

TEST_F(GlyphSets, FacesThatCannotBeReadAreErrors) {
    writeFile("notafont.ttf", "this is not a font");
    // A file that is absent and one that is no font give the same message, so a caller cannot tell
    // them apart by it.
    for (const char* name : {"DATA/fonts/missing.ttf", "DATA/fonts/notafont.ttf"}) {
        std::unique_ptr<FontPool> otherOwner = orFatal(FontPool::open());
        FontPool& other = *otherOwner;
        EXPECT_EQ(errorOf(other.addFont(name)), "FreeType: Cannot read TTF !") << name;
    }
}

TEST_F(GlyphSets, GlyphsTooLargeForTheRasterAreErrors) {
    const int liveBefore = debugLiveBlocks();
    // 600 points at 96 dpi are 800 pixels to the em, well beyond the box limits tested for
    // packGlyph below. The size is wrong in one direction at a time, so that each message is
    // reached.
    EXPECT_EQ(errorOf(pool.makeGlyphSet(SANS, 600, 12, 0, 0, 0)), "Glyph is too large (X)!");
    EXPECT_EQ(errorOf(pool.makeGlyphSet(SANS, 12, 600, 0, 0, 0)), "Glyph is too large (Y)!");
    EXPECT_EQ(debugLiveBlocks(), liveBefore);  // the half-made sets are gone
    // The pool goes on: the raster it renders in is clean for the next build.
    GlyphSet& after = make(SANS, 12, 12);
    std::unique_ptr<FontPool> freshOwner = orFatal(FontPool::open());
    FontPool& fresh = *freshOwner;
    ASSERT_TRUE(fresh.addFont(SANS).ok());
    // The same set from a pool that never failed is the reference: pixels left in the raster by a
    // failed build would make the two 'W's differ.
    GlyphSet* reference = orFatal(fresh.makeGlyphSet(SANS, 12, 12, 0, 0, 0));
    EXPECT_EQ(glyphBits(after, after.bits, 'W'), glyphBits(*reference, reference->bits, 'W'));
    FontPool::freeGlyphSet(reference);
}

// Sets from both faces, every style, a mask and glyphs too wide for ink rows (the large size).
TEST_F(GlyphSets, InkRowsDrawLikeTheStrips) {
    struct Case {
        const char* face;
        int size, bold, italic;
    } cases[] = {{SANS, 7, 0, 0},
                 {SANS, 12, 1, 1},
                 {SERIF, 10, 0, 1},
                 {SERIF, 50, 1, 0},
                 {"DATA/fonts/LiberationSans-Regular.ttf:MSK:1E00", 9, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.face) + " " + std::to_string(k.size));
        expectInkRowsDrawLikeStrips(pool, make(k.face, k.size, k.size, k.bold, k.italic));
    }
}

TEST_F(GlyphSets, BuildLeavesTheRasterEmpty) {
    make(SERIF, 30, 30, 1, 1);
    // The raster is used again for later glyphs, so whatever a build leaves behind would show up
    // in the next one.
    for (int i = 0; i < pool.rasterMap.size; ++i) ASSERT_EQ(pool.rasterMap.bitmap[i], 0) << i;
}

namespace {
// One rendered row of coverage levels in a raster, packed as glyph 'x' of a two-row strip.
struct PackFixture {
    explicit PackFixture(int bold) : buffer(640 * 480) {
        // One byte a pixel, 640 to a row. The levels are put at row 10, column 100, and the
        // packing tests pass a box that starts there.
        raster = {480, 640, 640, 1, buffer.data(), 640 * 480};
        const uint8_t levels[8] = {0, 0, 2, 3, 3, 0, 1, 0};
        std::memcpy(&buffer[10 * 640 + 100], levels, 8);
        set.bold = bold;
        set.stripPitch = 8;
        set.stripHeight = 2;
        set.glyphWidth['x'] = 7;
        // The set points into arrays of this same object, so a fixture must not be copied or
        // moved, and its set must not go to freeGlyphSet.
        set.bits = solid;
        set.halfBits = half;
    }
    std::vector<uint8_t> buffer;
    RasterMap raster;
    GlyphSet set{};
    uint8_t solid[24] = {}, half[24] = {};
};
}  // namespace

TEST(PackGlyph, LevelsOneAndTwoAreHalfToneThreeUpSolidBoldGrowsRunsLeft) {
    PackFixture plain(0), bold(1);
    EXPECT_EQ(packGlyph('x', 100, 10, 107, 11, plain.raster, plain.set, 1), GlyphFailure::NONE);
    EXPECT_EQ(packGlyph('x', 100, 10, 107, 11, bold.raster, bold.set, 1), GlyphFailure::NONE);
    // Bit n stands for column n, with the leftmost pixel in the lowest bit: columns 3 and 4 give 8
    // + 16.
    EXPECT_EQ(plain.solid[0], 0b00011000);  // levels 3 at columns 3-4
    EXPECT_EQ(plain.half[0], 0b01000100);   // levels 2 and 1 at columns 2 and 6
    EXPECT_EQ(bold.solid[0], 0b00011110);   // level 2 turns solid, and the run grows left by one
    EXPECT_EQ(bold.half[0], 0b01000100);
    PackFixture noHalf(0);
    EXPECT_EQ(packGlyph('x', 100, 10, 107, 11, noHalf.raster, noHalf.set, 0), GlyphFailure::NONE);
    // With the last argument 0, levels 1 and 2 leave no trace in the half-tone strip.
    EXPECT_EQ(noHalf.half[0], 0);
}

TEST(PackGlyph, BoxesBeyondTheLimitsAreErrors) {
    PackFixture f(0);
    auto pack = [&](int xMin, int yMin, int xMax, int yMax) {
        return glyphError(packGlyph('x', xMin, yMin, xMax, yMax, f.raster, f.set, 1)).message;
    };
    // A span of 320 columns or 240 rows is already too much. The third box starts left of the
    // raster.
    EXPECT_EQ(pack(0, 10, 320, 11), "Glyph is too large (X)!");
    EXPECT_EQ(pack(100, 0, 107, 240), "Glyph is too large (Y)!");
    EXPECT_EQ(pack(-1, 10, 6, 11), "Internal error !");
    // Offset 2 plus width 7 is 9, one more than the pitch of 8.
    f.set.offset['x'] = 2;  // would reach past the strip's row
    EXPECT_EQ(pack(100, 10, 107, 11), "Internal error !");
    // The limits have to be checked before anything is written; none of the four refused boxes may
    // leave a bit in either strip.
    EXPECT_EQ(f.solid[0] | f.half[0], 0);  // nothing packed
}

// Loads from the archive work on temporary copies of its entries; a load that fails gives its copy
// back on the way out, so nothing is left in the folder when the error reaches the caller.
class ArchivedFonts : public FontFolder {};

TEST_F(ArchivedFonts, FailedLoadsLeaveNoTemporaryFileBehind) {
    // The list names a face whose bytes are no font, so the failure happens inside the list loader
    // and its message must come through unchanged. The other entry is for the fixed font, with 100
    // bytes where 4096 are needed.
    writeFile("data.rs", archiveOf({{"DATA/configs/fonts.txt", "DATA/fonts/bad.ttf\n"},
                                    {"DATA/fonts/bad.ttf", "not a font at all"},
                                    {"DATA/fonts/short.fnt", std::string(100, 'x')}}));
    auto temporaryFiles = [] {
        int n = 0;
        for (const std::string& folder : {std::string("."), inRunFolder("")})
            for (const std::string& name : listDir(folder)) n += name.rfind("tmp_", 0) == 0;
        return n;
    };
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
    EXPECT_EQ(errorOf(loadFontList(pool)), "FreeType: Cannot read TTF !");
    EXPECT_TRUE(pool.fonts.empty());
    EXPECT_EQ(temporaryFiles(), 0);
    FixedFont fixed;
    EXPECT_EQ(errorOf(fixed.load("DATA/fonts/short.fnt")), "Internal error !");
    EXPECT_EQ(temporaryFiles(), 0);
}
