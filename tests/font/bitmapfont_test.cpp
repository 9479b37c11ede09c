// Bitmap fonts: ".BMF" scripts, charsets and font pictures turned into glyph sets.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/bfont.h"
#include "font_support.h"

namespace {
constexpr uint32_t WHITE = 0xffffff;
constexpr uint32_t RED = 0xff0000;
constexpr uint32_t INK = 0x3366cc;
constexpr int FRAME = 8;

// Three frames of 8 x 5 pixels for the charset "iAx": 'i' inked in columns 3-4 (red on top),
// 'A' in columns 1 and 6, 'x' empty; the background is grey.
class BitmapFonts : public FontFolder {
protected:
    void SetUp() override {
        FontFolder::SetUp();
        std::vector<uint32_t> pic(3 * FRAME * 5, 0x808080);
        auto put = [&](int frame, int x, int y, uint32_t c) { pic[(size_t)y * 3 * FRAME + frame * FRAME + x] = c; };
        put(0, 3, 0, RED);
        for (int y = 1; y < 5; ++y) put(0, 3, y, WHITE), put(0, 4, y, WHITE);
        for (int y = 0; y < 5; ++y) put(1, 1, y, WHITE), put(1, 6, y, RED);
        writePng("font.png", 3 * FRAME, 5, pic);
        writeFile("chars.txt", "iAx");
    }
    void TearDown() override { FontPool::freeGlyphSet(set); }
    static void script(const std::string& proportional, const std::string& frame = "8",
                       const std::string& space = "4") {
        writeFile("font.bmf", "DATA/fonts/font.png\r\n" + proportional + "\nDATA/fonts/chars.txt\t\n" + frame + "\n" +
                                  space + "\n");
    }
    GlyphSet* load() {
        Expected<GlyphSet*> made = loadBitmapFont("DATA/fonts/font.bmf", 10, 11, 1, 1, 0);
        EXPECT_TRUE(made.ok()) << made.error().message;
        return set = made.ok() ? *made : nullptr;
    }
    // The error of a load that must fail.
    static std::string loadError() { return errorOf(loadBitmapFont("DATA/fonts/font.bmf", 10, 11, 1, 1, 0)); }
    GlyphSet* set = nullptr;
};
}  // namespace

TEST_F(BitmapFonts, ProportionalFramesKeepTheirInkedColumns) {
    script("1");
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(set->isBitmap, 1);
    EXPECT_EQ(set->stripPitch, 3 * FRAME);
    EXPECT_EQ(set->stripHeight, 5);
    EXPECT_EQ(set->pointHeight, 11);
    EXPECT_EQ(set->glyphWidth['i'], 2);
    EXPECT_EQ(set->advance['i'], 3);
    EXPECT_EQ(set->offset['i'], 0);
    EXPECT_EQ(set->bits[0] & 3, 0);  // row 0: the red pixel is half-tone
    EXPECT_EQ(set->halfBits[0] & 3, 1);
    EXPECT_EQ(set->bits[set->stripPitch] & 3, 3);  // bits start at column 3 of the frame
    EXPECT_EQ(set->glyphWidth['A'], 6);
    EXPECT_EQ(set->advance['A'], 7);
    EXPECT_EQ(set->offset['A'], FRAME);
    EXPECT_EQ(set->advance['x'], 0);  // an empty frame does not move the pen
    EXPECT_EQ(set->glyphWidth['x'], 0);
    EXPECT_EQ(set->advance[' '], 4);  // no space frame: the script's space advance
    EXPECT_EQ(set->advance[255], 4);
    EXPECT_TRUE(logContains("BitmapFont kerning     :[1] "));
}

TEST_F(BitmapFonts, FixedWidthFramesUseTheWholeFrame) {
    script("0");
    ASSERT_NE(load(), nullptr);
    for (int c : {'i', 'A', 'x'}) {
        EXPECT_EQ(set->glyphWidth[c], FRAME) << (char)c;
        EXPECT_EQ(set->advance[c], FRAME + 1) << (char)c;
    }
    EXPECT_EQ(set->bits[set->stripPitch] & 0xff, 0x18);  // 'i' keeps its place in the frame
}

TEST_F(BitmapFonts, SpaceAnd255FramesAreBlankAndALaterFrameWins) {
    writeFile("chars.txt", std::string(" \xff"
                                       "A"));
    script("1");
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(set->glyphWidth[' '], 0);
    EXPECT_EQ(set->advance[' '], 4);
    EXPECT_EQ(set->glyphWidth[255], 0);
    FontPool::freeGlyphSet(set);
    writeFile("chars.txt", "AAx");
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(set->offset['A'], FRAME);
    EXPECT_EQ(set->glyphWidth['A'], 6);
}

TEST_F(BitmapFonts, DrawsThroughThePoolWithHalfToneAndTheCellOnTheRowAboveY) {
    script("1");
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
    set = orFatal(pool.makeGlyphSet("DATA/fonts/font.bmf", 12, 12, 0, 0, 1));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->isBitmap, 1);
    Canvas canvas(20, 10);
    EXPECT_EQ(pool.drawText("ii", 2, 8, INK, set, canvas.pix, 0, 1), 6);
    EXPECT_EQ(canvas.at(2, 3), (INK & 0xfefefe) >> 1);  // the red pixel, half way from black
    EXPECT_EQ(canvas.at(3, 3), 0u);
    EXPECT_EQ(canvas.at(3, 7), INK);  // last cell row on y - 1
    EXPECT_EQ(canvas.at(6, 7), INK);  // second 'i' three columns on
    EXPECT_EQ(canvas.at(2, 8), INK);  // the underline
}

TEST_F(BitmapFonts, InkRowsDrawLikeTheStrips) {
    for (const char* proportional : {"0", "1"}) {
        script(proportional);
        std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
        FontPool& pool = *poolOwner;
        FontPool::freeGlyphSet(set);
        ASSERT_NE(load(), nullptr);
        expectInkRowsDrawLikeStrips(pool, *set);
    }
}

TEST_F(BitmapFonts, HugeSpaceAdvancesKeepPensAndWidthsWithinInt) {
    // 'i' is 2 columns wide and advances 3; a space advances as the script says.
    struct Case {
        const char* what;
        const char* space;
        const char* text;
        int x;
        int width;     // textExtent
        int fitting;   // charsFitting within 20 pixels
        int firstInk;  // first column 'i' inks, -1 for none
    };
    const Case cases[] = {
        {"a glyph then the widest space", "2147483647", "i ", 2, INT_MAX, 2, 2},
        {"spaces whose sum is past int", "2147483647", "   i", 0, INT_MAX, 1, -1},
        {"the same in hexadecimal", "0x7fffffff", "i  i", 2, INT_MAX, 2, 2},
        {"a pen far left that comes back onto the picture", "1000000000", "i  i  i", -2000000000, INT_MAX, 2, 0},
        {"a pen from the right end of int", "1000000000", "ii i", INT_MAX, 1000000009, 3, -1},
        {"a width that stays within int", "1000000000", "i i", 2, 1000000006, 2, 2},
    };
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("1", "8", c.space);
        FontPool::freeGlyphSet(set);
        ASSERT_NE(load(), nullptr);
        GlyphSet* underlined = orFatal(loadBitmapFont("DATA/fonts/font.bmf", 10, 11, 1, 1, /*underline=*/1));
        EXPECT_EQ(pool.textExtent(c.text, set).width, c.width);
        EXPECT_EQ(pool.charsFitting(c.text, set, 20), c.fitting);
        EXPECT_EQ(pool.hitText(5, 7, c.text, 0, 8, set), 1);
        Canvas canvas(20, 10);
        const int drawn = pool.drawText(c.text, c.x, 8, INK, underlined, canvas.pix, 0, 0);
        EXPECT_EQ(drawn == INT_MAX, c.width == INT_MAX);  // held at the end of int as the extent is
        int first, last;
        Canvas glyphsOnly(20, 10);
        pool.drawText(c.text, c.x, 8, INK, set, glyphsOnly.pix, 0, 0);
        glyphsOnly.inkColumns(0, first, last);
        EXPECT_EQ(first, c.firstInk);
        // The underline runs on to the right edge unless the text starts past it.
        EXPECT_EQ(canvas.at(19, 8), c.x < 20 ? INK : 0u);
        FontPool::freeGlyphSet(underlined);
    }
}

TEST_F(BitmapFonts, CharsFittingStopsWhereTheMeasuredPrefixFirstReachesTheWidth) {
    script("1");
    ASSERT_NE(load(), nullptr);
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
    const std::string text = "iA i xAi";
    for (float spacing : {0.0f, 0.25f, -2.5f, -3.0f, -6.0f}) {
        pool.charSpacing = spacing;
        for (int maxWidth = -20; maxWidth <= 30; ++maxWidth) {
            int expected = (int)text.size();
            for (size_t n = 1; n <= text.size(); ++n)
                if (pool.textExtent(text.substr(0, n).c_str(), set).width >= maxWidth) {
                    expected = (int)n;
                    break;
                }
            EXPECT_EQ(pool.charsFitting(text.c_str(), set, maxWidth), expected) << spacing << " " << maxWidth;
        }
    }
}

TEST_F(BitmapFonts, BrokenScriptsAreErrors) {
    const char* scripts[] = {
        "DATA/fonts/font.png\n1\nDATA/fonts/chars.txt\n8\n",      // a line missing
        "\n1\nDATA/fonts/chars.txt\n8\n4\n",                      // empty picture name
        "DATA/fonts/font.png\nx\nDATA/fonts/chars.txt\n8\n4\n",   // not a number
        "DATA/fonts/font.png\n1\n\t\n8\n4\n",                     // empty charset name
        "DATA/fonts/font.png\n1\nDATA/fonts/chars.txt\n0\n4\n",   // frame width 0
        "DATA/fonts/font.png\n1\nDATA/fonts/chars.txt\n8\n-1\n",  // space advance below 1
    };
    for (const char* text : scripts) {
        writeFile("font.bmf", text);
        EXPECT_EQ(loadError(), "Bitmap font script error !") << text;
    }
}

TEST_F(BitmapFonts, MissingPartsAreErrorsAMissingScriptIsNull) {
    EXPECT_EQ(load(), nullptr);
    script("1");
    const int liveBefore = debugLiveBlocks();
    writeFile("chars.txt", "");
    EXPECT_EQ(loadError(), "Internal error !");
    writeFile("chars.txt", "iAxy");  // four frames need 32 columns
    EXPECT_EQ(loadError(), "BitmapFont image is too small for current data !");
    std::remove("chars.txt");
    EXPECT_EQ(loadError(), "Cannot open charset file !");
    writeFile("chars.txt", "iAx");
    std::remove("font.png");
    EXPECT_EQ(loadError(), "Cannot load [DATA/fonts/font.png] !");
    EXPECT_EQ(debugLiveBlocks(), liveBefore);  // the picture and the strips of every failed load are gone
}
