// Scroll commands and their permissions, the page transitions' timing on the stepped clock, the
// scrollbar drag, the picture view and the hand-over to the search.
#include <cstdio>

#include "base/debug.h"
#include "engineFixture.h"
#include "gfx/screen.h"
#include "support/errorText.h"

namespace {

class ScrollingTest : public EngineTest {
protected:
    // Opens an article written from text as the article on screen.
    void show(const std::string& text) {
        writeFile("shown.art", text);
        copyText(theEngine.currentArticlePath, NAME_BUFFER, "DATA/arts/shown.art");
        delete theEngine.currentArticle;
        theEngine.currentArticle = orFatal(Article::open("DATA/arts/shown.art", theEngine.oneColumnMode)).release();
        frame();
    }
    std::string lines(int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += "line " + std::to_string(i) + "\n";
        return out;
    }
    int leftTop() const {
        int a = 0, b = 0;
        article().getScroll(&a, &b);
        return a;
    }
    // Pictures shown by the frame that carries out a key's command.
    int picturesForKey(SDLKey sym) {
        key(sym);
        int before = pictures;
        frame();
        return pictures - before;
    }
};

}  // namespace

TEST_F(ScrollingTest, PageTransitionsLastTheFadeTimeAndCutShowsNoPictureBetween) {
    skipOpeningCover();
    show("<#SCROLL:1:1:1:1#>\n" + lines(200));
    struct Case {
        const char* what;
        TransitionStyle style;
        int minPictures;
        int maxPictures;
    } cases[] = {
        // 100 ms at 10 ms a picture: t = 0.01, 0.1 ... 0.9, then the frame itself.
        {"dissolve", STYLE_DISSOLVE, 11, 11},
        {"cross-fade", STYLE_CROSSFADE, 11, 11},
        {"page turn", STYLE_PAGETURN, 11, 11},
        {"full slide", STYLE_SLIDE, 11, 11},
        {"cut", STYLE_CUT, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theEngine.transitionStyle = c.style;
        int top = leftTop();
        int shown = picturesForKey(SDLK_PAGEDOWN);
        EXPECT_GE(shown, c.minPictures);
        EXPECT_LE(shown, c.maxPictures);
        EXPECT_GT(leftTop(), top);
    }
}

// A picture of a page transition that cannot be drawn ends the frame there: its error comes back
// from the frame as a value, before anything more is drawn or shown.
TEST_F(ScrollingTest, AnErrorInsideAPageTransitionComesBackFromTheFrameAtOnce) {
    skipOpeningCover();
    show("<#SCROLL:1:1:1:1#>\n" + lines(200));
    theEngine.transitionStyle = STYLE_DISSOLVE;
    const int plasmaHeight = theEngine.plasmaMap.height;
    theEngine.plasmaMap.height = 10;  // lower than the article area
    int top = leftTop();
    key(SDLK_PAGEDOWN);  // the next frame carries the command out
    int before = pictures;
    EXPECT_EQ(messageOf(engineFrame()), "Bad plasma !");
    EXPECT_EQ(pictures, before);
    EXPECT_GT(leftTop(), top);  // the move was made; only its pictures failed
    theEngine.plasmaMap.height = plasmaHeight;
}

TEST_F(ScrollingTest, TwoPageSingleStepArticlesSlideByHalfInHalfTheTime) {
    skipOpeningCover();
    theEngine.transitionStyle = STYLE_SLIDE;
    show("<#COLUMNS#><#SCROLL:1:1:1:0#>\n" + lines(300));
    EXPECT_EQ(picturesForKey(SDLK_PAGEDOWN), 6);  // 50 ms: t = 0.01, 0.2 ... 0.8, then the frame
    show("<#COLUMNS#><#SCROLL:1:1:0:1#>\n" + lines(300));
    EXPECT_EQ(picturesForKey(SDLK_PAGEDOWN), 11);
}

TEST_F(ScrollingTest, LineScrollsMakeTheNextSlideADissolve) {
    skipOpeningCover();
    theEngine.transitionStyle = STYLE_SLIDE;
    show("<#SCROLL:1:1:1:1#>\n" + lines(200));
    holdKey(SDLK_DOWN, 3);
    frame();
    EXPECT_EQ(theEngine.freeScrolled, 1);
    EXPECT_EQ(picturesForKey(SDLK_PAGEDOWN), 11);
    EXPECT_EQ(theEngine.freeScrolled, 0);  // the next page slides again
}

// A fast machine (a millisecond a frame) on a display that cannot wait for its refresh.
TEST_F(ScrollingTest, AHeldDownKeyScrollsAtMostOneLineASixtiethOfASecondWhenPaced) {
    skipOpeningCover();
    show("<#SCROLL:1:1:1:1#>\n" + lines(400));
    const uint32_t oldStep = EngineHarness::step;
    EngineHarness::step = 1;
    for (bool paced : {true, false}) {
        SCOPED_TRACE(paced ? "paced" : "unpaced");
        if (paced)
            setFramePacing([] { return EngineHarness::now; }, [](uint32_t ms) { EngineHarness::now += ms; });
        else
            setFramePacing(nullptr, nullptr);
        setKey(SDLK_DOWN, true);
        frame();
        const uint32_t start = EngineHarness::now;
        int steps = 0;
        for (int i = 0; i < 120; ++i) {
            const int before = leftTop();
            frame();
            steps += leftTop() != before;
        }
        setKey(SDLK_DOWN, false);
        frame();
        const uint32_t elapsedMs = EngineHarness::now - start;
        EXPECT_EQ(steps, 120) << "a line each frame";
        if (paced)
            EXPECT_LE(steps * 1000, int(elapsedMs) * 60 + 1000) << elapsedMs << " ms";
        else
            EXPECT_LT(elapsedMs, 200u) << "unpaced frames come as fast as they are drawn";
        show("<#SCROLL:1:1:1:1#>\n" + lines(400));
    }
    setFramePacing(nullptr, nullptr);
    EngineHarness::step = oldStep;
}

TEST_F(ScrollingTest, CommandsTheArticleDoesNotAllowOnlyRedraw) {
    skipOpeningCover();
    show("<#SCROLL:0:0:0:0#>\n" + lines(200));
    for (SDLKey sym : {SDLK_PAGEDOWN, SDLK_END}) {
        EXPECT_EQ(picturesForKey(sym), 1);
        EXPECT_EQ(leftTop(), 0);
    }
    holdKey(SDLK_DOWN, 3);
    EXPECT_EQ(leftTop(), 0);
    theMouse->buttons = 0;
    lastPressedButton = 5;  // without line scrolling the wheel turns a page, which is not allowed either
    frame();
    EXPECT_EQ(theEngine.scrollCommand, CMD_PAGE_DOWN);
}

TEST_F(ScrollingTest, APageCommandAtTheLastPageShowsNoTransition) {
    skipOpeningCover();
    show("<#SCROLL:1:1:1:1#>\nshort\n");
    EXPECT_EQ(picturesForKey(SDLK_PAGEDOWN), 1);
}

TEST_F(ScrollingTest, HomeAndEndJumpWithADissolve) {
    skipOpeningCover();
    theEngine.transitionStyle = STYLE_SLIDE;
    show("<#SCROLL:1:1:1:1#>\n" + lines(200));
    EXPECT_EQ(picturesForKey(SDLK_END), 11);
    EXPECT_GT(leftTop(), 0);
    EXPECT_EQ(picturesForKey(SDLK_HOME), 11);
    EXPECT_EQ(leftTop(), 0);
}

TEST_F(ScrollingTest, DraggingTheKnobScrollsToWhereItIsReleased) {
    skipOpeningCover();
    show("<#SCROLL:1:1:1:1#>\n" + lines(400));
    Panel& panel = *thePanelSet.currentPanel;
    int x = panel.scrollX + 6;
    int y = panel.knobTop() + 5;
    moveMouse(x, y);
    theMouse->buttons |= 1;
    frame();
    EXPECT_EQ(theMouse->drag, 1);
    for (int i = 0; i < 10; ++i) {
        y += 10;
        moveMouse(x, y);
        frame();
    }
    theMouse->buttons &= ~1;
    theMouse->dragReleased = 1;  // as the event loop does when the button goes up during a drag
    frame();
    frame();
    EXPECT_EQ(theMouse->drag, 0);
    EXPECT_GT(leftTop(), 0);
}

TEST_F(ScrollingTest, AQuickDragReleasedFarFromTheKnobsOldPlaceScrollsToWhereItWasDropped) {
    skipOpeningCover();
    show("<#SCROLL:1:1:1:1#>\n" + lines(400));
    Panel& panel = *thePanelSet.currentPanel;
    const int x = panel.scrollX + 6;
    moveMouse(x, panel.knobTop() + 5);
    theMouse->buttons |= 1;
    frame();
    ASSERT_EQ(theMouse->drag, 1);
    // The pointer jumps far down the track and the button goes up before the next frame.
    moveMouse(x, panel.scrollY + panel.track.height * 3 / 4);
    theMouse->buttons &= ~1;
    theMouse->dragReleased = 1;
    frame();
    frame();
    EXPECT_EQ(theMouse->drag, 0);
    EXPECT_GT(article().position(), 0.5f);
}

TEST_F(ScrollingTest, ThePictureViewFadesInAndTheRightButtonDissolvesBack) {
    skipOpeningCover();
    clickLink("PIX:DATA/pix/picture.png");
    ASSERT_EQ(theEngine.reader.mode, ReaderMode::PICTURE_VIEW);
    frame();    // the view's first frame: nothing of the picture yet
    frames(4);  // 40 of 100 ms
    uint32_t fading = pixel(400, 300);
    EXPECT_NE(fading, 0u);
    frames(10);
    EXPECT_EQ(pixel(400, 300), 0u);     // black margin
    EXPECT_EQ(pixel(4, 4), 0x808000u);  // the picture at the top-left corner
    EXPECT_EQ(mouseHidden, 1);
    click(10, 10, 2);
    EXPECT_EQ(theEngine.reader.mode, ReaderMode::MAGAZINE);
    frame();
    EXPECT_EQ(theEngine.dissolvePending, 0);
    EXPECT_EQ(pixel(4, 4), 0x203040u);  // the panel is back
}

TEST_F(ScrollingTest, AQueryTypedInTheSearchBoxOpensItsResultsArticle) {
    skipOpeningCover();
    key(SDLK_f);
    EXPECT_EQ(theEngine.searchMode, 1);
    for (SDLKey sym : {SDLK_o, SDLK_t, SDLK_h}) key(sym);
    EXPECT_EQ(path(), "DATA/arts/index.art");  // H types a letter: the help key is off while searching
    key(SDLK_RETURN);
    EXPECT_EQ(theEngine.searchMode, 0);
    frame();
    EXPECT_EQ(path(), "DATA/search/search_0.art");
    EXPECT_EQ(theEngine.history.depth, 1);
    EXPECT_NE(readFile("search_0.art").find("ART:DATA/arts/other.art"), std::string::npos);
}

TEST_F(ScrollingTest, TheKeyboardCursorTakesOverWhenThePointerSleeps) {
    theSetup.mouseSleepDelay = 200;
    skipOpeningCover();
    moveMouse(600, 300);
    frame();
    EXPECT_EQ(theEngine.mouseActive, 1);
    frames(25);
    EXPECT_EQ(theEngine.mouseActive, 0);
    EXPECT_EQ(mouseHidden, 1);
    EXPECT_EQ(std::string(theEngine.hoverText), "ART:DATA/arts/other.art");
    moveMouse(601, 300);
    frame();
    EXPECT_EQ(theEngine.mouseActive, 1);
    EXPECT_EQ(mouseHidden, 0);
    EXPECT_EQ(std::string(theEngine.hoverText), "");
}
