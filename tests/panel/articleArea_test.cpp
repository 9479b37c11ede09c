// The article in the panel: drawing it into the area, the work pictures, the slides and the ALT box.
#include <memory>

#include "article/Article.h"
#include "base/debug.h"
#include "panelFixture.h"
#include "resfs/ResourceFile.h"
#include "support/testFonts.h"

namespace {
// Draws an article with one picture through a panel and reads single pixels back, so that the
// picture's edges show where the page was put. The fixture opens the panel first, because the
// article takes the panel's bufferA as its window. The tests then follow the ways a page leaves
// the panel: straight to the screen, into either buffer, as two sliding pages, and as a title in
// the ALT box.
constexpr uint32_t PICTURE = 0xff0000;

// A 40-row top band, a 400-row area from row 40 and the text origin at x = 20; the article has a
// 200x20 picture at its top left.
class ArticleAreaTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        startTestFonts();
        writeBackground();
        writeSolidPng("pic.png", 200, 20, PICTURE);
        writeFile("a.art", "<#TITLE#>Title<#END#><#PICTURE:DATA/pic.png#>\n");
        panel = orFatal(Panel::open("bg.png", 40, 440, nullptr));
        panel->setTextOrigin(20);
        article = orFatal(Article::open("DATA/arts/a.art", 0));
        orFatal(article->setWindow(panel->bufferA));
    }
    void TearDown() override {
        // The article was given the panel's bufferA as its window, so it goes before the panel.
        article.reset();
        panel.reset();
        stopTestFonts();
        ResourceFile::close();
        PanelTest::TearDown();
    }

    std::unique_ptr<Panel> panel;
    std::unique_ptr<Article> article;
};
}  // namespace

TEST_F(ArticleAreaTest, ArticleIsDrawnIntoTheAreaWithTheMouseInAreaCoordinates) {
    struct Case {
        int mouseX, mouseY, articleX, articleY;
    };
    // A row outside the area is clamped and makes x -1: y = 10 gives (-1, 0), y = 470 gives (-1,
    // 400). Row 440 still passes, since 440 - 40 = 400, so x stays -30 there.
    for (Case c : {Case{7, 100, 7, 60}, Case{7, 10, -1, 0}, Case{7, 470, -1, 400}, Case{-30, 440, -30, 400}}) {
        panel->setMouse(c.mouseX, c.mouseY);
        EXPECT_EQ(messageOf(panel->drawArticle(article.get(), 1, screen)), "");
        EXPECT_EQ(article->mouseX, c.articleX) << c.mouseY;
        EXPECT_EQ(article->mouseY, c.articleY) << c.mouseY;
    }
    EXPECT_EQ(at(19, 40), rowColour(40));
    EXPECT_EQ(at(20, 40), PICTURE);
    EXPECT_EQ(at(219, 59), PICTURE);
    EXPECT_EQ(at(220, 59), rowColour(59));
    EXPECT_EQ(at(0, 39), 0u) << "the top band is Panel::draw's";

    panel->setMouse(5, 30);
    EXPECT_EQ(messageOf(panel->renderToB(article.get(), 1)), "");
    EXPECT_EQ(article->mouseX, -1);
    EXPECT_EQ(panel->bufferB.pixels[20], PICTURE);
    EXPECT_EQ(panel->bufferB.pixels[19], rowColour(40));
    EXPECT_EQ(panel->bufferA.pixels[20], rowColour(40)) << "bufferA keeps the plain area";
    EXPECT_EQ(messageOf(panel->renderToA(article.get(), 1)), "");
    EXPECT_EQ(panel->bufferA.pixels[20 + 640 * 19], PICTURE);
}

TEST_F(ArticleAreaTest, SlidesDrawBothPagesAndKeepTheScrollPosition) {
    article->setScroll(3, NO_PAGE);
    // A full slide travels 640 columns: at 0.25 the outgoing page stands at 20 - 160 = -140, the
    // incoming one 640 further right.
    EXPECT_EQ(messageOf(panel->slideLeftFull(article.get(), 0, 0, NO_PAGE, 0, NO_PAGE, 0.25f, screen)),
              "");  // pages at -140 and 500
    EXPECT_EQ(at(59, 45), PICTURE);
    EXPECT_EQ(at(60, 45), rowColour(45));
    EXPECT_EQ(at(499, 45), rowColour(45));
    EXPECT_EQ(at(500, 45), PICTURE);
    EXPECT_EQ(at(639, 45), PICTURE);
    int leftTop = 0, rightOffset = 0;
    article->getScroll(&leftTop, &rightOffset);
    EXPECT_EQ(leftTop, 3);

    clearScreen();
    // A half slide travels 320 columns: at 0.5 the outgoing page stands at 20 + 160 = 180, the
    // incoming one 320 further left.
    EXPECT_EQ(messageOf(panel->slideRightHalf(article.get(), 0, 0, NO_PAGE, 0, NO_PAGE, 0.5f, screen)),
              "");  // pages at 180 and -140
    EXPECT_EQ(at(59, 45), PICTURE) << "the incoming page ends at x = 59";
    EXPECT_EQ(at(60, 45), rowColour(45));
    EXPECT_EQ(at(179, 45), rowColour(45));
    EXPECT_EQ(at(180, 45), PICTURE) << "the outgoing page starts at x = 180";
}

TEST_F(ArticleAreaTest, AltBoxShowsTheTitleAndIsClearedEachFrame) {
    EXPECT_EQ(messageOf(panel->setAltBox(300, 450, 120, 20)), "");
    EXPECT_EQ(messageOf(panel->draw(article.get(), screen, 0, 0, 0, 0)), "");
    int inked = 0;
    for (int y = 450; y < 470; ++y)
        for (int x = 300; x < 420; ++x) inked += at(x, y) != rowColour(y);
    EXPECT_GT(inked, 0);
    // With the screen wiped, the background found below must come from the second draw, which also
    // shows that the old title has left the box.
    clearScreen();
    EXPECT_EQ(messageOf(panel->draw(nullptr, screen, 0, 0, 0, 0)), "");
    for (int y = 450; y < 470; ++y)
        for (int x = 300; x < 420; ++x) ASSERT_EQ(at(x, y), rowColour(y)) << "nothing drawn without an article";
}
