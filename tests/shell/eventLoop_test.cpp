/*
 * Scripted or hand-made SDL events are fed to the event loop, and the tests check what the frame
 * callback and the input globals see. A pass takes a batch of events, runs the frame, then deals
 * with requests to quit and with idle waiting. The first quit request starts the closing cover and
 * the next one ends the run. The fixture owns the global mouse and keyboard, and a counter stands
 * in for the cover.
 */
#include "shell/eventLoop.h"
#include "ShellFixture.h"
#include "base/clock.h"
#include "engine/EngineState.h"
#include "input/eventSource.h"

#include <string>
#include <vector>

namespace {

int coversStarted = 0;
void countCover() { ++coversStarted; }

class EventLoopTest : public ShellTest {
protected:
    void SetUp() override {
        // The base set-up must come first: Keyboard::open looks for a key file, and the base
        // provides the fresh folder and the empty archive.
        ShellTest::SetUp();
        theMouse = new MouseState();
        theKeyboard = new Keyboard(orFatal(Keyboard::open()));
        theEngine.reader = ReaderState{};
        coversStarted = 0;
        setClosingCoverHook(countCover);
    }
    void TearDown() override {
        setClosingCoverHook(nullptr);
        theEngine.reader = ReaderState{};
        delete theKeyboard;
        theKeyboard = nullptr;
        delete theMouse;
        theMouse = nullptr;
        ShellTest::TearDown();
    }
    // One pass of the loop with a batch of events; false when the loop ends.
    bool pass(const std::string& events) {
        // The closing "frame" ends the batch. Without it the script would run out within the pass
        // and send a window close, which counts as a quit request.
        EXPECT_TRUE(setInputScript(events + "\nframe\n"));
        return loop.pass([] {});
    }
    EventLoop loop;
};

SDL_Event button(bool down, int number) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = Uint8(number);
    return e;
}

}  // namespace

TEST_F(EventLoopTest, FirstEscapeStartsTheClosingCoverTheSecondEndsTheRun) {
    EXPECT_TRUE(pass("key down escape"));
    EXPECT_EQ(coversStarted, 1);
    EXPECT_TRUE(closingCoverAsked(theEngine.reader));
    EXPECT_TRUE(pass("key up escape"));
    EXPECT_TRUE(pass(""));
    EXPECT_FALSE(pass("key down escape"));
    EXPECT_EQ(coversStarted, 1);
}

TEST_F(EventLoopTest, TwoQuickEscapesInOneBatchEndTheRunAfterThatFrame) {
    // Both requests are taken in one pass: the first starts the cover and the second makes that
    // same pass return false.
    EXPECT_FALSE(pass("key down escape\nkey up escape\nkey down escape"));
    EXPECT_EQ(coversStarted, 1);
}

TEST_F(EventLoopTest, WindowCloseStartsTheCoverAfterTheFrameAndEndsTheRunDuringIt) {
    EXPECT_TRUE(pass("quit"));
    EXPECT_EQ(coversStarted, 1);
    EXPECT_TRUE(pass("motion 3 4"));
    EXPECT_FALSE(pass("quit"));
}

TEST_F(EventLoopTest, EscapeKeyUpAloneDoesNotQuit) {
    EXPECT_TRUE(pass("key up escape"));
    EXPECT_EQ(coversStarted, 0);
}

TEST_F(EventLoopTest, AnEscapePostedByTheEngineCountsAsARequest) {
    // The key is posted from inside the frame, after the events were read, yet the same pass
    // already counts it.
    EXPECT_TRUE(loop.pass([] { theKeyboard->postEscape(); }));
    EXPECT_EQ(coversStarted, 1);
    // The closing cover posts Escape when it is done: that ends the run.
    EXPECT_FALSE(loop.pass([] { theKeyboard->postEscape(); }));
}

TEST_F(EventLoopTest, ButtonsSetBitsWheelOnlyTheLastButtonAndDragBlocksPresses) {
    loop.dispatch(button(true, 1));
    loop.dispatch(button(true, 3));
    // Button 1 is bit 1 and button 3 is bit 2, so both held give 3, and releasing button 1 leaves
    // 2.
    EXPECT_EQ(theMouse->buttons, 3);
    EXPECT_EQ(lastPressedButton, 3);
    loop.dispatch(button(false, 1));
    EXPECT_EQ(theMouse->buttons, 2);
    loop.dispatch(button(false, 3));
    EXPECT_EQ(theMouse->buttons, 0);

    // SDL reports a wheel notch as a press of button 4 or 5. It sets no bit in buttons, and the
    // last notch wins: 4 followed by 5 gives -1, not a sum of 0.
    loop.dispatch(button(true, 4));
    EXPECT_EQ(theMouse->buttons, 0);
    EXPECT_EQ(wheelStep(), 1);
    loop.dispatch(button(true, 5));
    EXPECT_EQ(wheelStep(), -1);
    clearWheel();
    EXPECT_EQ(wheelStep(), 0);

    // During a drag a press is still noted in lastPressedButton but sets no bit, and the release
    // is reported through dragReleased.
    theMouse->drag = 1;
    loop.dispatch(button(true, 1));
    EXPECT_EQ(theMouse->buttons, 0);
    EXPECT_EQ(lastPressedButton, 1);
    loop.dispatch(button(false, 1));
    EXPECT_EQ(theMouse->dragReleased, 1);

    loop.dispatch(button(true, 3));
    EXPECT_EQ(wheelStep(), 0);
}

TEST_F(EventLoopTest, EachPassResetsTheWheelAndTakesThePointerPosition) {
    EXPECT_TRUE(pass("press 4 0 0\nmotion 600 470"));
    // The value is still there after the pass and gone after the next, empty one, so the reset
    // belongs to the start of a pass, not to its end.
    EXPECT_EQ(lastPressedButton, 4);
    EXPECT_EQ(theMouse->x, 600);
    EXPECT_EQ(theMouse->y, 470);
    EXPECT_TRUE(pass(""));
    EXPECT_EQ(lastPressedButton, 0);
}

TEST_F(EventLoopTest, KeysReachTheKeyboardBeforeTheFrame) {
    // Static, so that the lambda can use it without a capture; set again below because a static
    // keeps its value when the test is repeated in one process.
    static int helpSeen = 0;
    helpSeen = 0;
    EXPECT_TRUE(setInputScript("key down h\nframe\n"));
    loop.pass([] { helpSeen = theKeyboard->takeHelp(); });
    EXPECT_EQ(helpSeen, 1);
}

TEST_F(EventLoopTest, HidingTwiceThenShowingOnceShowsThePointer) {
    hideMouse();
    hideMouse();
    EXPECT_EQ(mouseHidden, 1);
    showMouse();
    EXPECT_EQ(mouseHidden, 0);
}

TEST_F(EventLoopTest, AnIdlePassSleepsUntilTheChangeItsFrameAskedForOrASecond) {
    static int waitedMs = -1;
    static uint32_t clockNow = 5000;
    setClock([] { return clockNow; });
    // This source never has an event, and its wait only records the time asked for, so the test
    // does not really sleep.
    setEventSource({[](SDL_Event*) { return 0; }, nullptr, [](int ms) { waitedMs = ms; }});
    struct Case {
        const char* what;
        void (*frame)();
        int (*idle)();
        int waited;  // -1: no wait
    } cases[] = {
        {"the earliest change asked for",
         [] {
             // With the clock at 5000 the requests are 300 and 123 ms away, and the nearer one
             // decides. A request for 4990 lies in the past and must give 0, not a wrapped
             // unsigned difference.
             requestFrameAt(5300);
             requestFrameAt(5123);
         },
         [] { return 1; }, 123},
        {"a change already due", [] { requestFrameAt(4990); }, [] { return 1; }, 0},
        {"nothing asked: a second", [] {}, [] { return 1; }, MAX_IDLE_WAIT_MS},
        {"a change far off: a second", [] { requestFrameAt(9000); }, [] { return 1; }, MAX_IDLE_WAIT_MS},
        {"a busy frame does not wait", [] { requestFrameAt(5123); }, [] { return 0; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        waitedMs = -1;
        EXPECT_TRUE(loop.pass(c.frame, c.idle));
        EXPECT_EQ(waitedMs, c.waited);
    }
    // What a busy frame asked for is not left for the next pass.
    waitedMs = -1;
    // The last case asked for 5123 in a busy frame. Had that request survived, this pass would
    // wait 123 ms instead of the full limit.
    EXPECT_TRUE(loop.pass([] {}, [] { return 1; }));
    EXPECT_EQ(waitedMs, MAX_IDLE_WAIT_MS);
    resetEventSource();
    setClock(nullptr);
}

TEST_F(EventLoopTest, APressIsSeenByAFrameWhereItWasMadeEvenWhenItsReleaseOrAMoveFollowsAtOnce) {
    static std::vector<std::string> seen;
    seen.clear();
    EXPECT_TRUE(
        setInputScript("motion 5 5\npress 1 5 5\nrelease 1 5 5\nframe\n"
                       "press 3 7 7\nmotion 90 90\nrelease 3 90 90\nframe\n"
                       "press 1 9 9\nrelease 3 9 9\nframe\n"));
    auto note = [] {
        seen.push_back(std::to_string(theMouse->buttons) + "@" + std::to_string(theMouse->x) + "," +
                       std::to_string(theMouse->y));
    };
    // Three batches take five passes, because the first two are split after their press. Pass 1
    // shows button 1 down and pass 2 its release; pass 3 shows button 3 before the move to 90,90,
    // and pass 4 shows the move and the release together. The sixth pass runs on the exhausted
    // script.
    for (int i = 0; i < 6; ++i) loop.pass(note);
    // A release of another button than the one pressed is no reason to wait.
    EXPECT_EQ(seen, (std::vector<std::string>{"1@5,5", "0@5,5", "2@5,5", "0@90,90", "1@90,90", "1@90,90"}));
}
