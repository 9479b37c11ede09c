// Link ids, the links table in reading order, the keyboard selection and the links history.
#include <gtest/gtest.h>

#include "articleFixture.h"

namespace {

using LinksTest = ArticleTest;

// Gives one row per box as id, x, y, width, height, in table order, so a comparison checks the
// sorting as well as the boxes.
std::vector<std::vector<int>> tableOf(const Article& a) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < a.linkCount; i++) {
        const LinkBox& b = a.linksTable[i];
        out.push_back({b.linkId, b.x, b.y, b.width, b.height});
    }
    return out;
}

// Compares the whole target text and returns null when none matches. The tests dereference the
// result directly, so ask only for targets the article contains.
const LinkTarget* targetNamed(const Article& a, const char* text) {
    for (const LinkTarget* l = a.links; l; l = l->next)
        if (std::string(l->target) == text) return l;
    return nullptr;
}

TEST_F(LinksTest, SameTargetSameIdAndBoxesInReadingOrder) {
    auto a = load(
        "ab\n<#GOTO:40:+0#><#LINK:ART:b#>yy<#ENDL#>\n"
        "<#GOTO:0:16#><#LINK:ART:a#>x<#ENDL#><#LINK:ART:b#>y<#ENDL#><#LINK:PAN:1#>w<#ENDL#>\n");
    EXPECT_EQ(targetNamed(*a, "ART:b")->id, 0);
    EXPECT_EQ(targetNamed(*a, "ART:a")->id, 1);
    EXPECT_EQ(targetNamed(*a, "PAN:1")->id, 2);
    // Fixed-font boxes are 12 high above the run's bottom, sorted by y then x.
    EXPECT_EQ(tableOf(*a), (std::vector<std::vector<int>>{
                               {1, 0, 20, 8, 12}, {0, 8, 20, 8, 12}, {2, 16, 20, 8, 12}, {0, 40, 20, 16, 12}}));
    for (const TextLine* l : linesMade(*a))
        for (const TextRun* r = l->runs; r; r = r->next)
            if (r->isLink) {
                EXPECT_EQ(r->link->id, r->linkId);
            }
}

TEST_F(LinksTest, BoxesInTheSamePlaceKeepTheOrderOfTheLineList) {
    // Both lines are placed at the same spot: the sort keeps the newer line's box first, and
    // building the table again from the finished lines gives the same table.
    auto a = load(
        "<#GOTO:0:0#><#LINK:ART:a#>x<#ENDL#>\n<#GOTO:0:0#><#LINK:ART:b#>y<#ENDL#>\n"
        "<#GOTO:0:0#><#LINK:ART:c#>z<#ENDL#> <#LINK:ART:a#>w<#ENDL#>\n");
    const std::vector<std::vector<int>> want = {
        {2, 0, 4, 8, 12}, {1, 0, 4, 8, 12}, {0, 0, 4, 8, 12}, {0, 16, 4, 8, 12}};
    EXPECT_EQ(tableOf(*a), want);
    ASSERT_TRUE(a->buildLinksTable().ok());
    EXPECT_EQ(tableOf(*a), want);
}

TEST_F(LinksTest, PictureLinksGiveBoxesOfTheBasePicture) {
    writePng("p.png", 10, 20, std::vector<uint32_t>(200, 0xFFFFFF));
    auto a = load("ab<#PICLINK:DATA/p.png:DATA/p.png:ART:x#><#GOTO:0:30#><#PICLINK:DATA/p.png:DATA/p.png:PAN:2#>\n");
    EXPECT_EQ(tableOf(*a), (std::vector<std::vector<int>>{{0, 16, 0, 10, 20}, {1, 0, 30, 10, 20}}));
    EXPECT_STREQ(a->links->target, "PAN:2");
    // Written with two fields, the target's kind is taken for an alter picture.
    EXPECT_EQ(openError("<#PICLINK:DATA/p.png:ART:x#>\n"), "Cannot load [ART] !");
}

TEST_F(LinksTest, TableHoldsAtMost8190Boxes) {
    std::string lines;
    for (int i = 0; i < 8190; i++) lines += "<#LINK:ART:x#>a<#ENDL#>\n";
    EXPECT_EQ(load(lines)->linkCount, 8190);
    lines += "<#LINK:ART:x#>a<#ENDL#>\n";
    EXPECT_EQ(openError(lines), "LinksTable overload !");
}

TEST_F(LinksTest, VisibleEntriesAndSelection) {
    // The third line spans rows 32 to 48 in a window of 40. In the second article the boxes span 4
    // to 16 and 20 to 32, both inside 48.
    auto a = loadInWindow("a\nb\n<#LINK:ART:x#>c<#ENDL#>\n", 640, 40);
    EXPECT_EQ(a->firstVisibleLink(), -1);  // its box 36..48 is cut by the bottom edge
    EXPECT_EQ(a->lastVisibleLink(), -1);
    auto b = loadInWindow("<#LINK:ART:x#>c<#ENDL#>\n<#LINK:ART:y#>d<#ENDL#>\n", 640, 48);
    EXPECT_EQ(b->firstVisibleLink(), 0);
    EXPECT_EQ(b->lastVisibleLink(), 1);
    b->selectLink(1);
    EXPECT_STREQ(b->hoveredTarget(), "ART:y");
    EXPECT_EQ(b->linkIdAt(1), 1);
    // Index 2 is past the two entries: the selection stays as it was, and the id lookup gives -1.
    b->selectLink(2);
    EXPECT_STREQ(b->hoveredTarget(), "ART:y");
    EXPECT_EQ(b->linkIdAt(2), -1);
    b->clearHover();
    EXPECT_EQ(b->hoveredTarget(), nullptr);
    EXPECT_EQ(b->hoverLinkId, -1);
}

TEST_F(LinksTest, HistoryMarksAndAppendsUsedTargetsOnce) {
    writeFile("history.tmp", "ART:a\r\nART:b\n\n");
    const std::string text =
        "<#LINK:ART:a#>a<#ENDL#><#LINK:ART:b#>b<#ENDL#><#LINK:ART:c#>c<#ENDL#>"
        "<#LINK:ART:d#>d<#ENDL#>\n";
    {
        auto a = load(text);
        EXPECT_EQ(targetNamed(*a, "ART:a")->used, 0);  // the CR stays part of the line
        EXPECT_EQ(targetNamed(*a, "ART:b")->fromHistory, 1);
        EXPECT_EQ(targetNamed(*a, "ART:b")->used, 1);
        a->registerUsedLink("ART:c");
        a->registerUsedLink("ART:d");
        a->registerUsedLink("ART:b");
        a->registerUsedLink("");
    }
    EXPECT_EQ(readFile("history.tmp"), "ART:a\r\nART:b\n\nART:d\nART:c\n");
    EXPECT_TRUE(logContains("Registering as used: [ART:c]"));
    {
        auto a = load(text);
        EXPECT_EQ(targetNamed(*a, "ART:c")->fromHistory, 1);
        a->registerUsedLink("ART:c");
    }
    EXPECT_EQ(readFile("history.tmp"), "ART:a\r\nART:b\n\nART:d\nART:c\n");
    std::remove("history.tmp");
    load("no links\n").reset();
    EXPECT_FALSE(fileExists("history.tmp"));
}

}  // namespace
