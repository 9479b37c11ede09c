// Drawing the article into its window: visibility of lines, hover detection and link colours,
// pictures and their alter pictures, the right page, and the ALT box. The fixed font used here
// inks its whole 8 x 16 cell, rows y - 12 ... y + 3 of a text standing on row y.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "articleFixture.h"
#include "base/debug.h"
#include "font/FontPool.h"

namespace {

class DrawTest : public ArticleTest {
protected:
    void SetUp() override {
        ArticleTest::SetUp();
        startTestFonts();
    }
    uint32_t at(int x, int y) const { return screen.pixels[y * screen.width + x]; }
};

TEST_F(DrawTest, TextStandsOnTheRunBottom) {
    auto a = loadInWindow("<#COLOR:123456#>ab\n", 64, 40);
    a->draw(4, 0, 1, 1);
    EXPECT_EQ(at(4, 4), 0x123456u);
    EXPECT_EQ(at(19, 19), 0x123456u);
    EXPECT_EQ(at(4, 3), 0u);
    EXPECT_EQ(at(20, 4), 0u);
    EXPECT_EQ(at(3, 10), 0u);
}

TEST_F(DrawTest, LineCutByTheWindowIsNotDrawn) {
    for (int height : {31, 32}) {
        auto a = loadInWindow("ab\ncd\n", 64, height);
        a->draw(0, 0, 1, 1);
        EXPECT_EQ(at(0, 5), 0xFFFFFFu);
        EXPECT_EQ(at(0, 20), height == 32 ? 0xFFFFFFu : 0u) << height;
    }
    auto a = loadInWindow("ab\ncd\n", 64, 40);
    a->setScroll(1, 0);
    a->draw(0, 0, 1, 1);
    EXPECT_EQ(at(0, 5), 0u);          // the first line starts above the window
    EXPECT_EQ(at(0, 20), 0xFFFFFFu);  // the second is whole
}

TEST_F(DrawTest, HoverLightsEveryPieceOfTheLink) {
    auto a = loadInWindow(
        "<#ACLC:FF00#><#VISLC:FF#><#LINK:ART:x#>ab<#ENDL#> <#LINK:ART:y#>c<#ENDL#> "
        "<#LINK:ART:x#>d<#ENDL#>\n",
        64, 40);
    a->registerUsedLink("ART:y");
    a->setMouse(2, 10);
    a->draw(0, 1, 1, 1);
    EXPECT_STREQ(a->hoveredTarget(), "ART:x");
    EXPECT_EQ(at(0, 10), 0xFF00u);   // "ab"
    EXPECT_EQ(at(40, 10), 0xFF00u);  // "d", the same target
    EXPECT_EQ(at(24, 10), 0xFFu);    // "c", used
    // With hover mode 0 the hovered link stays, wherever the mouse is.
    a->setMouse(-1, 0);
    a->draw(0, 0, 1, 1);
    EXPECT_STREQ(a->hoveredTarget(), "ART:x");
    a->draw(0, 1, 1, 1);
    EXPECT_EQ(a->hoveredTarget(), nullptr);
}

TEST_F(DrawTest, PicturesStrokesThenTextAndAlterPictureWhileHovered) {
    writePng("base.png", 4, 8, std::vector<uint32_t>(32, 0x0000FF));
    writePng("alter.png", 4, 8, std::vector<uint32_t>(32, 0x00FF00));
    auto a = loadInWindow(
        "<#PICTURE:DATA/base.png#><#FLINE:0:50:1:1#>a<#GOTO:40:+0#>"
        "<#PICLINK:DATA/base.png:DATA/alter.png:ART:p#>\n",
        64, 40);
    a->draw(0, 0, 1, 1);
    EXPECT_EQ(at(0, 0), 0x0000FFu);
    EXPECT_EQ(at(2, 1), 0xFFFFFFu);   // the stroke over the picture
    EXPECT_EQ(at(2, 5), 0xFFFFFFu);   // the text over the picture
    EXPECT_EQ(at(41, 1), 0xFFFFFFu);  // the stroke over the picture link
    EXPECT_EQ(at(41, 2), 0x0000FFu);
    a->selectLink(0);
    a->draw(0, 0, 1, 1);
    EXPECT_EQ(at(41, 2), 0x00FF00u);
    a->setMouse(43, 3);
    a->clearHover();
    a->draw(0, 1, 1, 1);
    EXPECT_STREQ(a->hoveredTarget(), "ART:p");
    a->setMouse(45, 3);  // outside the base picture
    a->draw(0, 1, 1, 1);
    EXPECT_EQ(a->hoveredTarget(), nullptr);
}

TEST_F(DrawTest, RightPageLinkFoundOnlyWhereTheLeftHasNone) {
    const std::string wide(46, 'a');
    auto a =
        loadInWindow("<#COLUMNS#><#LINK:ART:l#>" + wide + "<#ENDL#>\n<#LINK:ART:r#>" + wide + "<#ENDL#>\n", 640, 16);
    ASSERT_EQ(pageTopsOf(*a), (std::vector<int>{0, 16, 52}));
    a->setMouse(322, 10);  // on both pages' links: the left one wins
    a->draw(0, 1, 1, 1);
    EXPECT_STREQ(a->hoveredTarget(), "ART:l");
    a->setMouse(372, 10);  // past the left page's text
    a->draw(0, 1, 1, 1);
    EXPECT_STREQ(a->hoveredTarget(), "ART:r");
    EXPECT_EQ(at(372, 10), 0xFF0000u);
}

TEST_F(DrawTest, AltBoxShowsTitleOrHoverTextAndScrollsWhenTooWide) {
    auto a = loadInWindow(
        "<#COLOR:FF#><#TITLE#>abc<#END#><#LINK:ART:x:ALT:\\FF00 de#>l<#ENDL#>"
        "<#LINK:ART:y:ALT:#>m<#ENDL#>\n",
        64, 40);
    PixHolder boxHolder;
    Pix& box = boxHolder.pix;
    createPix(box, 24, 16);
    auto drawBox = [&](const char* target) {
        clearRect(0, 0, 0, box.width, box.height, box, CLEAR_SOLID, 1.0f);
        a->hoverTarget = target;
        return messageOf(a->drawAlt(0, 0, &box));
    };
    drawBox(nullptr);
    EXPECT_EQ(box.pixels[0], 0xFFu);  // the title, exactly as wide as the box
    EXPECT_EQ(box.pixels[23], 0xFFu);
    drawBox("ART:y:ALT:");  // nothing after the marker: the title
    EXPECT_EQ(box.pixels[23], 0xFFu);
    drawBox("ART:x:ALT:\\FF00 de");  // the escape colours the hover text
    EXPECT_EQ(box.pixels[0], 0xFF00u);
    EXPECT_EQ(box.pixels[16], 0u);
    freePix(box);
    createPix(box, 23, 16);
    setTestClock(5000);
    drawBox(nullptr);  // one pixel too wide: starts scrolling
    EXPECT_EQ(a->altScrollStart, 5000u);
    setTestClock(5000 + 20 * 3);
    drawBox(nullptr);  // three pixels on, the band wraps round
    EXPECT_EQ(box.pixels[20], 0xFFu);
    EXPECT_EQ(box.pixels[21], 0xFFu);
    std::string tooLong = "ART:z:ALT:" + std::string(2047, 'q');
    EXPECT_EQ(drawBox(tooLong.c_str()), "ALT tag is too long!");
    EXPECT_EQ(box.pixels[0], 0u);  // nothing drawn
    EXPECT_EQ(drawBox(tooLong.substr(0, tooLong.size() - 1).c_str()), "ok");
}

TEST_F(DrawTest, HoverTextWithoutTitleUsesColourMinusOne) {
    auto a = loadInWindow("<#LINK:ART:x:ALT:q#>l<#ENDL#>\n", 64, 40);
    PixHolder box;
    createPix(box.pix, 16, 16);
    clearRect(0, 0, 0, 16, 16, box.pix, CLEAR_SOLID, 1.0f);
    a->selectLink(0);
    ASSERT_TRUE(a->drawAlt(0, 0, &box.pix).ok());
    EXPECT_EQ(box.pix.pixels[0], 0xFFFFFFFFu);
}

TEST_F(DrawTest, AltTextInABitmapFontWithAHugeSpaceStaysOnTheBox) {
    // One 4 x 4 frame, solid: 'i' inks columns 0-3 and advances 5.
    writePng("font.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFF));
    writeFile("chars.txt", "i");
    for (const char* space : {"2147483647", "1000000000"}) {
        SCOPED_TRACE(space);
        writeFile("font.bmf", std::string("DATA/fonts/font.png\n1\nDATA/fonts/chars.txt\n4\n") + space + "\n");
        auto a = loadInWindow("<#FACENAME:DATA/fonts/font.bmf#><#COLOR:FF#><#TITLE#>i  i i<#END#>i\n", 64, 40);
        ASSERT_NE(a->altFont, nullptr);
        PixHolder box;
        createPix(box.pix, 24, 16);
        // Far wider than the box, the title scrolls; only its first 'i' is ever on it. Three pixels
        // on, the pen at -3 rounds to -2.
        struct Scroll {
            uint32_t ms;
            int inkedColumns;
        };
        for (Scroll scroll : {Scroll{0, 4}, Scroll{20 * 3, 2}}) {
            setTestClock(5000 + scroll.ms);
            clearRect(0, 0, 0, box.pix.width, box.pix.height, box.pix, CLEAR_SOLID, 1.0f);
            ASSERT_TRUE(a->drawAlt(0, 0, &box.pix).ok());
            EXPECT_EQ(a->altScrollStart, 5000u);
            for (int x = 0; x < box.pix.width; ++x)
                EXPECT_EQ(box.pix.pixels[box.pix.width + x], x < scroll.inkedColumns ? 0xFFu : 0u) << x;
        }
    }
}

TEST_F(DrawTest, TrueTypeRunsShareTheLineBottomAndGlyphSetsAreCached) {
    auto a = load(
        "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:010:24#>Ab<#FACENAME::FIXED#>cd"
        "<#FACENAME:DATA/fonts/sans.ttf#><#UNDERLINE#>e<#NUNDERLINE#>f<#SIZE:8:24#>g\n");
    const TextLine* line = linesMade(*a).front();
    const TextRun* ab = line->runs;
    const TextRun* cd = ab->next;
    const TextRun* e = cd->next;
    const TextRun* f = e->next;
    const TextRun* g = f->next;
    EXPECT_EQ(ab->font->pointWidth, 8);  // 010 is octal
    EXPECT_EQ(ab->font->pointHeight, 24);
    EXPECT_GT(ab->height, 16);
    EXPECT_EQ(line->height, ab->height);
    EXPECT_EQ(cd->y, ab->y);
    EXPECT_EQ(cd->font, nullptr);
    EXPECT_EQ(e->font->underline, 1);
    EXPECT_EQ(e->font->bits, ab->font->bits);  // a copy sharing the glyphs
    EXPECT_EQ(f->font->underline, 0);
    EXPECT_EQ(g->font, f->font);
    EXPECT_TRUE(logContains("GLYPHS_PRELOADER: [DATA/fonts/sans.ttf] 8 24 0 0 0"));
}

TEST_F(DrawTest, AGlyphSetThePoolCannotMakeIsAnErrorOfTheOpenThatLeavesNoBlockBehind) {
    int liveBefore = debugLiveBlocks();
    EXPECT_EQ(openError("<#FACENAME:DATA/fonts/sans.ttf:MSK:zz#>a\n"), "Bad vals !");
    EXPECT_EQ(debugLiveBlocks(), liveBefore);
}

TEST_F(DrawTest, MissingFaceFallsBackToArialEachTimeItIsSelected) {
    int liveBefore = debugLiveBlocks();
    EXPECT_EQ(openError("<#FACENAME:DATA/fonts/none.ttf#>a\n"), "\n Glyph cannot be preloaded !");
    EXPECT_EQ(debugLiveBlocks(), liveBefore);
    std::filesystem::copy_file("sans.ttf", "arial.ttf");
    orFatal(fontPool->addFont("DATA/fonts/arial.ttf"));
    auto a = load("<#FACENAME:DATA/fonts/none.ttf#>a<#FACENAME:DATA/fonts/none.ttf#>b\n");
    int fallbacks = 0;
    for (const FontCacheEntry* c = a->fonts; c; c = c->next)
        fallbacks += std::string(c->faceName) == "DATA/fonts/arial.ttf";
    EXPECT_EQ(fallbacks, 2);
    EXPECT_TRUE(logContains("Font not in colection - defaulting facename ..."));
}

TEST_F(DrawTest, StrokesWithEndsFarOffThePageDrawOnlyTheirPixelsOnTheWindow) {
    constexpr uint32_t RED = 0xFF0000u;
    auto redIn = [&](int y) {
        std::vector<int> columns;
        for (int x = 0; x < screen.width; ++x)
            if (at(x, y) == RED) columns.push_back(x);
        return columns;
    };
    // A thousand million rows down the left edge: every row of the window, nothing else.
    auto down = loadInWindow("<#COLOR:FF0000#><#FLINE:0:0:0:1000000000#>\n", 640, 480);
    down->draw(0, 0, 1, 1);
    for (int y = 0; y < 480; ++y) EXPECT_EQ(redIn(y), std::vector<int>{0}) << y;
    // The whole int range of rows: one pixel a row, half-way across.
    auto across = loadInWindow("<#COLOR:FF0000#><#FLINE:0:639:-2147483648:2147483647#>\n", 640, 480);
    across->draw(0, 0, 1, 1);
    for (int y = 0; y < 480; ++y) {
        std::vector<int> columns = redIn(y);
        ASSERT_EQ(columns.size(), 1u) << y;
        EXPECT_TRUE(columns[0] == 319 || columns[0] == 320) << y << ": " << columns[0];
    }

    // Cursors and strokes at the ends of the int range, laid out, paged and drawn in both column
    // modes: they must neither overflow nor take longer than the window has pixels.
    const char* hostile[] = {
        "<#FLINE:-2147483648:2147483647:-2147483648:2147483647#>a\n",
        "<#GOTO:2147483647:2147483647#>a<#FLINE:+0:+2147483647:+0:-2147483647#>b\n",
        "<#GOTO:-2147483648:-2147483648#>a<#FLINE:-2147483647:+2147483647:-5:+5#>b\n<#HLINE#>c\n",
        "a\n<#GOTO:+2147483647:+2147483647#>b\n<#GOTO:-2147483647:-2147483647#>c<#HLINE#>\n",
        "<#PICTURE:DATA/base.png#><#GOTO:2147483647:-2147483648#><#PICTURE:DATA/base.png#>a\n",
    };
    writePng("base.png", 4, 8, std::vector<uint32_t>(32, 0x0000FF));
    for (const char* text : hostile) {
        for (const char* columns : {"", "<#COLUMNS#>"}) {
            for (int oneColumn : {0, 1}) {
                SCOPED_TRACE(testing::Message() << columns << text << " oneColumn " << oneColumn);
                auto a = loadInWindow(std::string(columns) + text, 640, 480, oneColumn);
                for (int page = 0; page < 3; ++page) {
                    a->draw(0, 1, 1, 1);
                    a->pageDown();
                }
                a->end();
                a->draw(0, 1, 1, 1);
            }
        }
    }
}
}  // namespace
