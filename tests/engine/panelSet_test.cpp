// The panel set: loading panels.txt, selecting a numbered panel and cycling with the panel key.
#include <functional>

#include "article/Article.h"
#include "base/debug.h"
#include "engine/panelSet.h"
#include "panel/Panel.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"
#include "support/fixturePictures.h"
#include "support/testFonts.h"

namespace {
// Checks how a panel set is loaded from a list file, switched by number or by cycling, and what a
// switch does to the rest of the viewer's state. Tests either write a list into the temporary
// folder and load it, or build panels in memory with panel 0 current. Both ways fill the same set,
// which owns its panels through raw pointers. The switch state points at the fixture's own two
// buffers and dissolve flag, so a test sees a switch's side effects there and clears the flag
// between switches.
class PanelSetTest : public InTempDir {
protected:
    void SetUp() override {
        writeFile("data.rs", "");
        writeSolidPng("bg.png", 640, 480, 0x123456);
        writeFile("plain.pan", "bg.png\n0\n400\n0\n0\n0\n0\n0\n0\n0\n");
        for (Pix* p : {&back, &snapshot}) createPix(*p, 640, 480);
        for (int i = 0; i < 640 * 480; ++i) {
            back.pixels[i] = uint32_t(i);
            snapshot.pixels[i] = 0;
        }
        state.backBuffer = &back;
        state.snapshotBuffer = &snapshot;
        state.dissolvePending = &dissolvePending;
    }
    // Also runs on a set a test has already emptied, as the list error test does, so freeing twice
    // must stay harmless.
    void TearDown() override {
        freePanelSet(set);
        for (Pix* p : {&back, &snapshot}) freePix(*p);
    }
    // Line ends go between the names, and the ending alone decides whether the last name has one.
    void writeList(int panels, const char* ending = "\n") {
        std::string list;
        for (int i = 0; i < panels; ++i) list += std::string(i ? "\n" : "") + "plain.pan";
        writeFile("panels.txt", list + ending);
    }
    // A set of `count` panels built in memory, with panel 0 current.
    void makePanels(int count) {
        for (int i = 0; i < count; ++i) {
            Pix background;
            createPix(background, 640, 480);
            // The table takes the panel over from its smart pointer; freePanelSet in TearDown
            // gives it back.
            set.panelTable[i] = orFatal(Panel::fromPicture(background, 0, 400)).release();
        }
        set.panelCount = count;
        set.currentPanel = set.panelTable[0];
    }

    PanelSet set;
    PanelSwitchState state;
    Pix back, snapshot;
    int dissolvePending = 0;
};
}  // namespace

TEST_F(PanelSetTest, LoadsUpToSevenPanels) {
    writeList(7, "");  // the last name without a line end still counts
    ASSERT_TRUE(loadPanelSet(set).ok());
    EXPECT_EQ(set.panelCount, 7);
    EXPECT_EQ(set.currentPanel, set.panelTable[0]);
    EXPECT_EQ(set.currentPanelIndex, 0);
    ASSERT_NE(set.panelTable[6], nullptr);
    EXPECT_EQ(set.panelTable[6]->middle.height, 400);
}

TEST_F(PanelSetTest, ListErrorsAreReturned) {
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* message;
    };
    const Case cases[] = {
        {"eight panels", [this] { writeList(8); }, "MAX panels limit !"},
        {"an empty list", [this] { writeFile("panels.txt", ""); }, "Need at least one panel !"},
        {"no list", [] { std::remove("panels.txt"); }, "Cannot open configs/panels.txt file !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        Status status = loadPanelSet(set);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().message, c.message);
        // Without this the next case would load into a set that still holds panels; eight names,
        // for one, fail only after others were loaded.
        freePanelSet(set);  // what was loaded before the error stays in the set
    }
    // A blank line between two names is neither skipped nor taken as the end of the list. The exit
    // happens in the death test's child process, so the set here stays empty.
    writeFile("panels.txt", "plain.pan\n\nplain.pan\n");
    EXPECT_EXIT(orFatal(loadPanelSet(set)), testing::ExitedWithCode(1), "Cannot open panel file !");
}

TEST_F(PanelSetTest, SelectPanelTakesTheRemainderWithoutSign) {
    makePanels(3);
    struct Step {
        int n, index, dissolves;
    };
    // The steps build on each other, starting from panel 0. The sign is dropped, not wrapped: -2
    // gives 2, where a wrapping modulo of 3 would give 1. The last number is the lowest int, whose
    // positive counterpart does not fit an int; 2147483648 is 3 * 715827882 + 2, hence panel 2.
    // Asking for the current panel starts no dissolve.
    for (Step s :
         {Step{4, 1, 1}, Step{-2, 2, 1}, Step{2, 2, 0}, Step{-1, 1, 1}, Step{1, 1, 0}, Step{-2147483647 - 1, 2, 1}}) {
        dissolvePending = 0;
        ASSERT_TRUE(selectPanel(s.n, state, set).ok());
        EXPECT_EQ(set.currentPanelIndex, s.index) << s.n;
        EXPECT_EQ(set.currentPanel, set.panelTable[s.index]) << s.n;
        EXPECT_EQ(dissolvePending, s.dissolves) << s.n;
    }
    // SetUp gave each back buffer pixel its own index and zeroed the snapshot, so 307199 in the
    // last pixel proves the copy reached the end.
    EXPECT_EQ(snapshot.pixels[640 * 480 - 1], uint32_t(640 * 480 - 1)) << "the old frame is kept for the dissolve";
}

TEST_F(PanelSetTest, PanelKeyCyclesUnlessBusy) {
    makePanels(3);
    for (int expected : {1, 2, 0}) {
        // Each switch leaves a dissolve pending, which would block the next key press.
        dissolvePending = 0;
        ASSERT_TRUE(nextPanel(state, set).ok());
        EXPECT_EQ(set.currentPanelIndex, expected);
    }
    ASSERT_TRUE(nextPanel(state, set).ok());  // a dissolve is still pending
    EXPECT_EQ(set.currentPanelIndex, 0);
    // With the dissolve out of the way, only the search mode can hold the panel.
    dissolvePending = 0;
    state.searchMode = 1;
    ASSERT_TRUE(nextPanel(state, set).ok());
    EXPECT_EQ(set.currentPanelIndex, 0);
}

TEST_F(PanelSetTest, OnePanelNeverSwitches) {
    makePanels(1);
    set.panelTable[0]->hasScrollbar = 1;
    // A real switch would clear this request, so finding it still set shows that the panel was not
    // switched to itself.
    set.panelTable[0]->scrollRequest = 1;
    ASSERT_TRUE(nextPanel(state, set).ok());
    ASSERT_TRUE(selectPanel(5, state, set).ok());
    EXPECT_EQ(set.currentPanelIndex, 0);
    EXPECT_EQ(dissolvePending, 0);
    EXPECT_EQ(set.panelTable[0]->scrollRequest, 1);
}

TEST_F(PanelSetTest, SwitchingEndsTheNewPanelsScrollbarDrag) {
    makePanels(2);
    Panel& second = *set.panelTable[1];
    second.hasScrollbar = 1;
    second.dragging = 1;
    second.scrollRequest = 1;
    ASSERT_TRUE(nextPanel(state, set).ok());
    EXPECT_EQ(second.dragging + second.scrollRequest, 0);
}

TEST_F(PanelSetTest, SwitchingLaysTheArticleOutForTheNewAreaFromItsBeginning) {
    makePanels(2);
    Pix background;
    createPix(background, 640, 480);
    delete set.panelTable[1];
    // The table owns its panels, so the old one is deleted before its slot is reused. Rows 100 to
    // 400 leave 300, against 400 in panel 0.
    set.panelTable[1] = orFatal(Panel::fromPicture(background, 100, 400)).release();  // a 300-row area
    startTestFonts();
    std::string text;
    for (int i = 0; i < 80; ++i) text += "line\n";
    writeFile("a.art", text);
    {
        // The inner block destroys the article before the fonts and the resource file are shut
        // down.
        auto articleHolder = orFatal(Article::open("DATA/arts/a.art", 0));
        Article& article = *articleHolder;
        orFatal(article.setWindow(set.panelTable[0]->bufferA));
        article.pageDown();
        // Without a real scroll first, the zero expected after the switch would prove nothing.
        ASSERT_GT(article.leftTop, 0);
        state.currentArticle = &article;
        ASSERT_TRUE(selectPanel(1, state, set).ok());
        EXPECT_EQ(article.leftTop, 0);
        // Equal pointers mean that the article draws into the new panel's own buffer, not into a
        // copy or the old panel's.
        EXPECT_EQ(article.window.pixels, set.panelTable[1]->bufferA.pixels);
        EXPECT_EQ(article.window.height, 300);
    }
    stopTestFonts();
    ResourceFile::close();
}
