// The article viewer on the fixture magazine: navigation and its history, every link kind, the
// panel buttons, the keys, the text export.
#include <cstdio>

#include "base/debug.h"
#include "engine/viewer.h"
#include "engineFixture.h"
#include "support/literal.h"

using ViewerTest = EngineTest;

TEST_F(ViewerTest, StartsOnTheIndexInTheFirstPanel) {
    skipOpeningCover();
    EXPECT_EQ(path(), "DATA/arts/index.art");
    EXPECT_EQ(thePanelSet.panelCount, 3);
    EXPECT_EQ(theEngine.history.depth, 0);
    EXPECT_EQ(theEngine.transitionStyle, STYLE_DISSOLVE);
}

// Each followed link stores the place being left, and going back restores it. Depth runs 0, 1 for
// the long article, 2 for help, then 1 again after one step back, so a step back takes off one
// entry and not the whole history.
TEST_F(ViewerTest, ALinkOpensItsArticleAndBackReturnsToTheOldScrollAndCursor) {
    skipOpeningCover();
    clickLink("ART:DATA/arts/long.art:ALT:the long one");
    ASSERT_EQ(path(), FIXTURE_LONG_ARTICLE);
    EXPECT_EQ(theEngine.history.depth, 1);
    EXPECT_TRUE(logContains("Pushed with scroll 0 0 "));
    EXPECT_TRUE(logContains("Registering as used: [ART:DATA/arts/long.art:ALT:the long one]"));
    EXPECT_EQ(theMouse->buttons & 1, 0);

    holdKey(SDLK_DOWN, 3);  // a held key scrolls a line every frame
    frame();
    // The distance itself is left open; what counts is that it is above zero and that the same
    // value comes back further down. Were it zero, the restored scroll could not be told from a
    // fresh article.
    int a = 0, b = 0;
    article().getScroll(&a, &b);
    EXPECT_GT(a, 0);
    EXPECT_EQ(theEngine.freeScrolled, 1);

    clickButton(2);  // help
    ASSERT_EQ(path(), "DATA/arts/help.art");
    EXPECT_EQ(theEngine.history.depth, 2);
    // The flag is 0 in the newly opened article and 1 again after the step back, so it has to be
    // restored along with the scroll position.
    EXPECT_EQ(theEngine.freeScrolled, 0);
    key(SDLK_h);  // help on the help article does nothing
    EXPECT_EQ(theEngine.history.depth, 2);

    click(300, 200, 2);  // the right button goes back
    ASSERT_EQ(path(), FIXTURE_LONG_ARTICLE);
    int backA = 0, backB = 0;
    article().getScroll(&backA, &backB);
    // Only the first value is compared directly; the second is covered by the log line, which must
    // name both.
    EXPECT_EQ(backA, a);
    EXPECT_EQ(theEngine.freeScrolled, 1);
    EXPECT_TRUE(logContains("Poped with scroll " + std::to_string(a) + " " + std::to_string(b) + " "));
    EXPECT_EQ(theEngine.history.depth, 1);
}

TEST_F(ViewerTest, BackAtTheStartDoesNothingAndKeepsTheRightButton) {
    skipOpeningCover();
    // The bit is set by hand so that it is still down when the frame has run. With depth 0 there
    // is nothing to go back to, and the viewer must leave the press standing instead of using it
    // up.
    theMouse->buttons |= 2;
    frame();
    EXPECT_EQ(path(), "DATA/arts/index.art");
    EXPECT_EQ(theMouse->buttons & 2, 2);
}

TEST_F(ViewerTest, TheIndexEmptiesTheHistory) {
    skipOpeningCover();
    clickLink("ART:DATA/arts/other.art");
    clickButton(15);  // main menu
    ASSERT_EQ(path(), "DATA/arts/mmenu.art");
    // The link pushed the index and the menu button pushed other.art, which makes 2. Opening the
    // index then drops both entries, so the back key pressed afterwards finds nothing to return
    // to.
    EXPECT_EQ(theEngine.history.depth, 2);
    key(SDLK_m);
    EXPECT_EQ(path(), "DATA/arts/index.art");
    EXPECT_EQ(theEngine.history.depth, 0);
    key(SDLK_SPACE);
    EXPECT_EQ(path(), "DATA/arts/index.art");
}

TEST_F(ViewerTest, TheHistoryHolds128Articles) {
    skipOpeningCover();
    // Setting the depth by hand saves 127 clicks. The entries below it are never filled in, so
    // this test must not go back. One push fits and makes 128; the next one ends the process with
    // code 1, which EXPECT_EXIT observes in a child process.
    theEngine.history.depth = 127;
    clickLink("ART:DATA/arts/other.art");
    EXPECT_EQ(theEngine.history.depth, 128);
    EXPECT_EXIT(clickLink("ART:DATA/arts/index.art"), ::testing::ExitedWithCode(1),
                literal("Article stack overflow !"));
}

TEST_F(ViewerTest, ALinkToTheArticleOnScreenDoesNothing) {
    skipOpeningCover();
    clickLink("ART:DATA/arts/index.art");
    // A push here would make the next step back return to the very page already on screen.
    EXPECT_EQ(theEngine.history.depth, 0);
}

TEST_F(ViewerTest, EveryLinkKindActsOnTheLeftButton) {
    skipOpeningCover();
    clickLink("PAN:2");
    EXPECT_EQ(thePanelSet.currentPanelIndex, 2);
    // Changing the panel is not a step in the history, so the depth stays at 0.
    EXPECT_EQ(theEngine.history.depth, 0);
    frame();  // the new panel dissolves in
    EXPECT_EQ(theEngine.dissolvePending, 0);

    theEngine = EngineState{theEngine};  // keep going in panel 2
    clickLink("EXE:doc.txt");
    EXPECT_EQ(documents, (std::vector<std::string>{"doc.txt"}));
    EXPECT_TRUE(logContains("Execute: [doc.txt]"));

    clickLink("EXE:SUPERUNKNOWN");
    EXPECT_EQ(theEngine.effectMode, 1);
    frames(3);
    key(SDLK_SPACE);  // the back key leaves the effect
    EXPECT_EQ(theEngine.effectMode, 0);

    clickLink("MSX:+SILENCE");
    EXPECT_TRUE(logContains("Registering as used: [MSX:+SILENCE]"));

    clickLink("PIX:DATA/pix/picture.png");
    EXPECT_EQ(theEngine.pictureMode, 1);
    EXPECT_EQ(theEngine.picture.width, 320);
    // While a picture is shown, the right button closes it. The article then has to be brought
    // back by a dissolve, and raw is null again so that nothing refers to the closed picture's
    // pixels.
    click(10, 10, 2);
    EXPECT_EQ(theEngine.pictureMode, 0);
    EXPECT_EQ(theEngine.dissolvePending, 1);
    EXPECT_EQ(theEngine.picture.raw, nullptr);
}

TEST_F(ViewerTest, AnIdealPageLinkHandsTheAreaOverUntilF1) {
    skipOpeningCover();
    clickLink("EXE:GREATEST_TEXT_ON_THE_WORLD");
    // The two flags rise and fall together: both are 1 once the link is followed, and both are 0
    // after F1 and one more frame.
    ASSERT_EQ(theEngine.idealMode, 1);
    EXPECT_EQ(theKeyboard->captureMode, 1);
    key(SDLK_a);
    key(SDLK_F1);
    frame();
    EXPECT_EQ(theEngine.idealMode, 0);
    EXPECT_EQ(theKeyboard->captureMode, 0);
}

TEST_F(ViewerTest, APanelLinkThatIsNoNumberIsFatal) {
    skipOpeningCover();
    EXPECT_EXIT(clickLink("PAN:x"), ::testing::ExitedWithCode(1), literal("Invalid pVal value !"));
}

TEST_F(ViewerTest, EnterFollowsTheLinkUnderTheKeyboardCursorAndPassesOnWhatIsNoArticle) {
    // The delay is set before the first frames run, so that twenty frames are enough for the
    // pointer to fall asleep.
    theSetup.mouseSleepDelay = 100;
    skipOpeningCover();
    frames(20);  // the pointer falls asleep: the cursor is on the first link
    ASSERT_EQ(theEngine.mouseActive, 0);
    EXPECT_EQ(std::string(theEngine.hoverText), "ART:DATA/arts/other.art");
    // Period steps forward and comma steps back: six steps from the first link reach EXE:doc.txt,
    // and two steps back from there reach EXE:SUPERUNKNOWN.
    for (int i = 0; i < 6; ++i) key(SDLK_PERIOD);  // on to EXE:doc.txt
    frame();  // a command chosen in one frame is carried out in the next
    EXPECT_EQ(std::string(theEngine.hoverText), "EXE:doc.txt");
    key(SDLK_RETURN);
    EXPECT_EQ(documents, (std::vector<std::string>{"doc.txt"}));
    key(SDLK_COMMA);
    key(SDLK_COMMA);
    frame();
    EXPECT_EQ(std::string(theEngine.hoverText), "EXE:SUPERUNKNOWN");
}

TEST_F(ViewerTest, ButtonsActByTheirCodes) {
    skipOpeningCover();
    clickButton(1);
    // This button has no effect on the engine state checked here; it shows up as an escape waiting
    // in the keyboard.
    EXPECT_EQ(theKeyboard->takeEscape(), 1);
    clickButton(16);  // the index while on it does nothing
    EXPECT_EQ(theEngine.history.depth, 0);
    clickLink("ART:DATA/arts/long.art:ALT:the long one");

    moveMouse(fixtureButtonX(6), FIXTURE_BUTTON_Y);  // line down repeats while held
    // The bit is held by hand over several frames. It must survive them, since a cleared bit would
    // stop the repeat after one line; page up, further down, clears it instead.
    theMouse->buttons |= 1;
    frames(4);
    EXPECT_EQ(theMouse->buttons & 1, 1);
    theMouse->buttons &= ~1;
    frame();
    int a = 0, b = 0;
    article().getScroll(&a, &b);
    EXPECT_GT(a, 0);

    clickButton(7);  // page up clears the button at once
    EXPECT_EQ(theMouse->buttons & 1, 0);
    clickButton(17);
    EXPECT_EQ(path(), "DATA/arts/index.art");
    EXPECT_EQ(theEngine.history.depth, 0);
}

TEST_F(ViewerTest, TheStyleKeyCyclesThroughTheFiveStyles) {
    skipOpeningCover();
    std::vector<int> seen;
    // The engine starts on STYLE_DISSOLVE, so five presses visit the other four styles and end
    // where they began.
    for (int i = 0; i < 5; ++i) {
        key(SDLK_s);
        seen.push_back(theEngine.transitionStyle);
    }
    EXPECT_EQ(seen, (std::vector<int>{STYLE_CROSSFADE, STYLE_SLIDE, STYLE_PAGETURN, STYLE_CUT, STYLE_DISSOLVE}));
}

TEST_F(ViewerTest, SavingWritesNumberedFilesWithoutTags) {
    skipOpeningCover();
    clickLink("ART:DATA/arts/other.art");
    key(SDLK_w);
    key(SDLK_w);
    ASSERT_TRUE(fileExists("fil_0.txt"));
    ASSERT_TRUE(fileExists("fil_1.txt"));
    // The second file is the one read, which shows that a later save neither overwrites the first
    // nor comes out empty. Removed tags leave no space behind, so pieces of text that only tags
    // kept apart run together.
    EXPECT_EQ(readFile("fil_1.txt"), "Ann AuthorOthersecondAnother article\nabc\nindex\n");
    EXPECT_EQ(theEngine.exportCounter, 2);
}

TEST_F(ViewerTest, AnUnterminatedTagDropsTheRestOfItsLine) {
    skipOpeningCover();
    // The first tag is never closed on its line, so everything from it on goes, the newline
    // included: "x" is joined directly to the next line. There "<#>" counts as a complete tag and
    // vanishes, which gives "xnext line".
    writeFile("index.art", "x<#BOLD\nnext <#>line\n");  // the export reads the file anew
    key(SDLK_w);
    EXPECT_EQ(readFile("fil_0.txt"), "xnext line\n");
}

TEST_F(ViewerTest, TheLinkParameterLosesItsAltText) {
    struct Case {
        const char* what;
        const char* target;
        const char* param;
    } cases[] = {
        {"plain", "ART:a.art", "a.art"},
        {"with alt", "ART:a.art:ALT:some text", "a.art"},
        {"one letter", "ART:x", "x"},
        {"alt at the very end", "ART:b:ALT:", "b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function takes no argument and reads the hover text, so each target is copied there
        // first. "ART:b:ALT:" loses its four leading characters and everything from ":ALT:" on,
        // leaving "b"; the empty target must give an empty string.
        copyText(theEngine.hoverText, TARGET_BUFFER, c.target);
        EXPECT_STREQ(extractLinkParam(), c.param);
    }
}

TEST_F(ViewerTest, TheOneColumnKeyReloadsOnlyArticlesWithManualOverload) {
    writeFile("over.art", "<#ENABLE_MANUAL_OVERLOAD#>text\n");
    skipOpeningCover();
    Article* before = theEngine.currentArticle;
    key(SDLK_y);
    EXPECT_EQ(theEngine.oneColumnMode, 1);
    // The mode flips, but the same object stays in place: the index was not reloaded. The second
    // press sets the mode back to 0, so that the last one switches it on again.
    EXPECT_EQ(theEngine.currentArticle, before);
    key(SDLK_y);
    copyText(theEngine.currentArticlePath, NAME_BUFFER, "DATA/arts/over.art");
    // The engine holds the article as a plain pointer, so the old one is deleted before release()
    // hands over the new one. Path and object are changed together, and since no link is followed
    // the depth stays 0.
    delete theEngine.currentArticle;
    theEngine.currentArticle = orFatal(Article::open("DATA/arts/over.art", 0)).release();
    int shown = pictures;
    key(SDLK_y);
    EXPECT_EQ(theEngine.currentArticle->oneColumn, 1);
    EXPECT_GT(pictures - shown, 2);  // the cross-fade ran
    EXPECT_EQ(theEngine.history.depth, 0);
}
