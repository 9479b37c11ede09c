// Page division, page and line movements, the two-page layout and the scrollbar requests.
#include <gtest/gtest.h>

#include "articleFixture.h"

namespace {

using PagingTest = ArticleTest;

std::string repeatLine(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; i++) s += line;
    return s;
}

// Lines at x 300 from y 8 down, 16 apart: half a line below the lines of a first column.
std::string shiftedColumn(int count) {
    std::string s;
    for (int i = 0; i < count; i++) s += "<#GOTO:300:" + std::to_string(8 + 16 * i) + "#>y\n";
    return s;
}

std::pair<int, int> scrollOf(const Article& a) {
    int top, offset;
    a.getScroll(&top, &offset);
    return {top, offset};
}

TEST_F(PagingTest, ShortContentIsOnePage) {
    auto a = loadInWindow("abc\n", 640, 400);
    EXPECT_EQ(pageTopsOf(*a), std::vector<int>{0});
    for (void (Article::*move)() : {&Article::home, &Article::end, &Article::pageDown, &Article::pageUp}) {
        (a.get()->*move)();
        EXPECT_EQ(a->leftTop, 0);
    }
    EXPECT_EQ(a->position(), 1.0f);
    EXPECT_EQ(a->scrollToFraction(0.5f), 0);
}

TEST_F(PagingTest, DivisionCases) {
    struct Case {
        const char* name;
        std::string text;
        int height;
        std::vector<int> tops;
    } cases[] = {
        // The text ends 5 pixels above the bottom; the closing line 20 lower does not fit.
        {"margin", repeatLine("x\n", 24), 389, {0, 404}},
        {"exact", repeatLine("x\n", 10), 64, {0, 64, 128}},
        // Two lines side by side, both cut: the next page starts at the higher top.
        {"sideBySide", "<#GOTO:0:40#>b<#GOTO:100:32#>c\n", 44, {0, 32, 76}},
        // Pages end before the first line that would be cut; the closing line gets a page of its own.
        {"lines", repeatLine("x\n", 30), 100, {0, 96, 192, 288, 384, 500}},
        // A second column set back up and shifted half a line: lines made out of order, cut
        // by page bottoms that the first column leaves alone.
        {"twoColumns", repeatLine("x\n", 40) + shiftedColumn(40), 100, {0, 88, 176, 264, 352, 440, 528, 616}},
    };
    for (const Case& c : cases) {
        auto a = loadInWindow(c.text, 640, c.height);
        EXPECT_EQ(pageTopsOf(*a), c.tops) << c.name;
    }
}

TEST_F(PagingTest, PicturesReachTheContentHeightThroughTheClosingLine) {
    writePng("tall.png", 10, 300, std::vector<uint32_t>(3000, 0xFF));
    writePng("taller.png", 10, 330, std::vector<uint32_t>(3300, 0xFF));
    auto a = loadInWindow("<#PICTURE:DATA/tall.png#>", 640, 200);
    EXPECT_EQ(a->docHeight, 320);
    EXPECT_EQ(describeAll(*a), std::vector<std::string>{"0,320,1,1:"});
    EXPECT_EQ(pageTopsOf(*a), (std::vector<int>{0, 320}));
    // A picture link's alter picture counts when it is taller.
    auto b = load("<#PICLINK:DATA/tall.png:DATA/taller.png:ART:x#>");
    EXPECT_EQ(b->docHeight, 350);
}

TEST_F(PagingTest, WindowHeightChangeDividesAgainWithoutMoving) {
    auto a = loadInWindow(repeatLine("x\n", 30), 640, 100);
    a->pageDown();
    Pix taller = screen;
    taller.height = 200;
    ASSERT_TRUE(a->setWindow(taller).ok());
    EXPECT_EQ(pageTopsOf(*a), (std::vector<int>{0, 192, 384}));
    EXPECT_EQ(a->leftTop, 96);
}

TEST_F(PagingTest, LineTallerThanTheWindowOverloadsThePageTable) {
    auto a = load("x\n");
    makeScreen(640, 10);
    EXPECT_EQ(messageOf(a->setWindow(screen)), "Max lines overload !");
}

TEST_F(PagingTest, OnePageMovements) {
    auto a = loadInWindow(repeatLine("x\n", 30), 640, 100);  // pages 0 96 192 288 384 500
    a->pageDown();
    a->pageDown();
    EXPECT_EQ(a->leftTop, 192);
    a->pageUp();
    EXPECT_EQ(a->leftTop, 96);
    a->end();
    EXPECT_EQ(a->leftTop, 500);
    a->pageDown();
    EXPECT_EQ(a->leftTop, 500);
    a->lineDown();
    EXPECT_EQ(a->leftTop, 500);
    a->home();
    a->lineUp();
    EXPECT_EQ(a->leftTop, 0);
    // From the middle of a line, a line down lands on the next line's top.
    a->setScroll(8, 0);
    a->lineDown();
    EXPECT_EQ(a->leftTop, 16);
    a->lineUp();
    EXPECT_EQ(a->leftTop, 0);
    a->setScroll(10000, 0);
    EXPECT_EQ(a->nextLineStep(), 0);
    EXPECT_TRUE(logContains("FUCKED!"));
}

TEST_F(PagingTest, MovementsFollowTheScrollFlags) {
    auto a = loadInWindow("<#SCROLL:0:0:1:1#>\n" + repeatLine("x\n", 30), 640, 100);
    a->pageDown();
    a->lineDown();
    EXPECT_EQ(a->leftTop, 0);
    a->end();  // home and end are not restricted
    EXPECT_EQ(a->leftTop, 500);
    auto b = loadInWindow("<#SCROLL:0:0:0:0#>\n" + repeatLine("x\n", 30), 640, 100);
    EXPECT_EQ(b->scrollToFraction(0.5f), 0);
}

TEST_F(PagingTest, TwoPageSingleStep) {
    auto a = loadInWindow("<#COLUMNS#><#SCROLL:1:1:1:0#>\n" + repeatLine("x\n", 10), 640, 64);
    ASSERT_EQ(pageTopsOf(*a), (std::vector<int>{0, 64, 128}));
    a->draw(0, 0, 0, 0);  // the first draw shows the first spread
    EXPECT_EQ(scrollOf(*a), std::make_pair(0, -64));
    a->pageDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(64, -128));
    a->pageDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(64, -128));
    a->pageUp();
    EXPECT_EQ(scrollOf(*a), std::make_pair(0, -64));
}

TEST_F(PagingTest, TwoPageDoubleStep) {
    auto a = loadInWindow("<#COLUMNS#><#SCROLL:1:1:0:1#>\n" + repeatLine("x\n", 18), 640, 64);
    ASSERT_EQ(pageTopsOf(*a), (std::vector<int>{0, 64, 128, 192, 256}));
    a->home();
    a->pageDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(128, -192));
    a->pageDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(192, -256));
    a->pageUp();
    EXPECT_EQ(scrollOf(*a), std::make_pair(64, -128));
    // A line movement puts the right page at the line the left page's bottom cuts.
    a->setScroll(8, 0);
    a->lineDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(16, -80));
    a->end();
    a->lineDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(192, -256));
}

TEST_F(PagingTest, OnePageTwoPageLayoutHasNoRightPage) {
    auto a = loadInWindow("<#COLUMNS#>x\n", 640, 400);
    a->draw(0, 0, 0, 0);
    EXPECT_EQ(a->rightOffset, NO_PAGE);
    a->pageDown();
    EXPECT_EQ(scrollOf(*a), std::make_pair(0, NO_PAGE));
    a->lineDown();  // the line movement places the right page below the left one
    EXPECT_EQ(scrollOf(*a), std::make_pair(0, -400));
}

TEST_F(PagingTest, ScrollbarRequestsWithPageMovements) {
    auto a = loadInWindow("<#SCROLL:0:1:1:1#>\n" + repeatLine("x\n", 30), 640, 100);
    EXPECT_EQ(a->scrollToFraction(0.5f), 1);  // target 250: the page at 288
    EXPECT_EQ(a->leftTop, 0);
    a->applyScrollTarget();
    EXPECT_EQ(a->leftTop, 288);
    EXPECT_EQ(a->scrollToFraction(0.9995f), 1);
    a->applyScrollTarget();
    EXPECT_EQ(a->leftTop, 500);
    EXPECT_EQ(a->position(), 1.0f);
    a->scrollToFraction(0.998f);
    EXPECT_EQ(a->snapLeftTop, 500);
    a->scrollToFraction(-3.0f);
    EXPECT_EQ(a->scrollFraction, 0.0f);
    a->applyScrollTarget();
    EXPECT_EQ(a->leftTop, 0);
}

TEST_F(PagingTest, ScrollbarRequestsWithLineMovements) {
    auto a = loadInWindow(repeatLine("x\n", 30), 640, 100);
    a->setScroll(250, 0);
    EXPECT_EQ(a->position(), 0.5f);
    EXPECT_EQ(a->scrollToFraction(0.5f), 0);  // already within a line of the target
    a->setScroll(0, 0);
    EXPECT_EQ(a->scrollToFraction(0.5f), 1);
    a->applyScrollTarget();  // 250, a line down to 256, a line up to 240
    EXPECT_EQ(a->leftTop, 240);
}

}  // namespace
