// Animated buttons and animation chains on a clock the test moves by hand.
#include "panelFixture.h"

#include <optional>

#include "base/clock.h"

namespace {
// Frame i of the fixtures is a 4x4 picture in colour frameColour(i).
uint32_t frameColour(int i) { return 0x000100u * uint32_t(i + 1); }

void writeFrames(int count) {
    for (int i = 0; i < count; ++i) writeSolidPng(numberedPng("f", i), 4, 4, frameColour(i));
}

std::string frameList(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += numberedPng("f", i) + "\n";
    return text;
}

// A panel without bands whose mask is colour 1 on the left half and 0 on the right.
class AnimationTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        writeBackground();
        std::vector<uint8_t> indices(640 * 480, 0);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 320; ++x) indices[size_t(y) * 640 + x] = 1;
        writeGif("mask.gif", 640, 480, indices);
        writeFrames(5);
        writeFile("b.ani", frameList(5));
    }

    // The frame the button at (400, 400) shows at `time`, once the drawing at that instant has
    // moved its timeline on (a rewind step is taken after the picture is drawn); -1: background.
    int shownAt(Panel& panel, uint32_t time, bool hovered) {
        now = time;
        panel.setMouse(hovered ? 10 : 600, 10);
        EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
        clearScreen();
        EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
        for (int i = 0; i < 5; ++i)
            if (at(400, 400) == frameColour(i)) return i;
        return -1;
    }
};
}  // namespace

TEST_F(AnimationTest, HoverPlaysForwardAndLeavingRewinds) {
    Panel& panel = openPanel("bg.png", 0, 0, "mask.gif");
    EXPECT_EQ(messageOf(panel.addButton("b.ani", 400, 400, 1, ButtonAction(5))), "");
    // 0-119 ms frame 0, 120-239 frame 1, ..., frame 4 from 480 ms on.
    const uint32_t t0 = 5000;
    struct Step {
        uint32_t at;
        int frame;
    };
    for (Step s : {Step{0, 0}, Step{119, 0}, Step{120, 1}, Step{479, 3}, Step{480, 4}, Step{1000, 4}})
        EXPECT_EQ(shownAt(panel, t0 + s.at, true), s.frame) << s.at;
    // The rewind shows the frame reached, then one frame less every 120 ms; 120 ms after frame 0
    // the background shows again.
    const uint32_t t1 = 7000;
    for (Step s : {Step{0, 4}, Step{120, 3}, Step{240, 2}, Step{360, 1}, Step{480, 0}, Step{600, -1}, Step{900, -1}})
        EXPECT_EQ(shownAt(panel, t1 + s.at, false), s.frame) << s.at;
}

TEST_F(AnimationTest, RewindCatchesUpAndResumesFromTheHighestFrame) {
    Panel& panel = openPanel("bg.png", 0, 0, "mask.gif");
    EXPECT_EQ(messageOf(panel.addButton("b.ani", 400, 400, 1, ButtonAction(5))), "");
    shownAt(panel, 1000, true);
    EXPECT_EQ(shownAt(panel, 1600, true), 4);
    EXPECT_EQ(shownAt(panel, 2000, false), 4);
    EXPECT_EQ(shownAt(panel, 2500, false), 0) << "a 500 ms gap drops four frames at once";

    // Rewind standing at frame 3; a short hover shows frame 0 at once and the leave resumes at 3.
    shownAt(panel, 3000, true);
    shownAt(panel, 3600, true);
    shownAt(panel, 3700, false);
    EXPECT_EQ(shownAt(panel, 3820, false), 3);
    EXPECT_EQ(shownAt(panel, 3830, true), 0);
    EXPECT_EQ(shownAt(panel, 4030, true), 1);
    EXPECT_EQ(shownAt(panel, 4031, false), 3);
}

TEST_F(AnimationTest, TimesSurviveAWrappingTickCounter) {
    Panel& panel = openPanel("bg.png", 0, 0, "mask.gif");
    EXPECT_EQ(messageOf(panel.addButton("b.ani", 400, 400, 1, ButtonAction(5))), "");
    shownAt(panel, 0xffffff00u, true);
    EXPECT_EQ(shownAt(panel, 0x100u, true), 4);  // 512 ms later
    shownAt(panel, 0xfffffff0u, false);
    EXPECT_EQ(shownAt(panel, 0x100u, false), 2);  // 272 ms later: two steps back
}

TEST_F(AnimationTest, AnEmptyAnimationDrawsNothing) {
    writeFile("empty.ani", "");
    Panel& panel = openPanel("bg.png", 0, 0, "mask.gif");
    EXPECT_EQ(messageOf(panel.addButton("empty.ani", 400, 400, 1, ButtonAction(5))), "");
    EXPECT_EQ(panel.buttons->frameCount, 0);
    EXPECT_EQ(shownAt(panel, 2000, true), -1);
    EXPECT_EQ(shownAt(panel, 3000, false), -1);
    EXPECT_EQ(messageOf(panel.addButton("gone.ani", 0, 0, 1, ButtonAction(1))), "Cannot open button animation file !");
}

TEST_F(AnimationTest, ChainsLoopFromThePanelsCreation) {
    now = 10000;
    writeFile("chain.txt", "4 250 200 300\n" + frameList(4) + "ignored\n");
    Panel& panel = openPanel("bg.png", 0, 0, nullptr);
    EXPECT_EQ(messageOf(panel.addAniChain("chain.txt")), "");
    const AniChain& chain = *panel.aniChains;
    EXPECT_EQ(chain.frameAt(300), 1);
    EXPECT_EQ(chain.frameAt(1000), 0);
    EXPECT_EQ(chain.frameAt(0xffffffffu), int((0xffffffffu / 250) % 4));
    for (auto [elapsed, frame] : {std::pair{0u, 0}, {300u, 1}, {749u, 2}, {1000u, 0}}) {
        now = 10000 + elapsed;
        EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
        EXPECT_EQ(at(200, 300), frameColour(frame)) << elapsed;
    }
}

// A reader that draws only at the ticks its frames ask for (requestFrameAt) and at input events
// shows at every millisecond what a reader drawing every millisecond shows: no change is missed.
TEST_F(AnimationTest, DrawingOnlyAtTheAskedTicksMissesNoChangeOfAButtonOrAChain) {
    writeFile("chain.txt", "3 110 200 300\n" + frameList(3));
    Panel* both[2];
    for (Panel*& panel : both) {
        panel = &openPanel("bg.png", 0, 0, "mask.gif");
        EXPECT_EQ(messageOf(panel->addButton("b.ani", 400, 400, 1, ButtonAction(5))), "");
        EXPECT_EQ(messageOf(panel->addAniChain("chain.txt")), "");
    }
    Panel& everyMs = *both[0];
    Panel& asked = *both[1];
    // The pointer hovers the button from 1000 to 1300 ms, leaves, comes back at 2000, leaves at 2700.
    auto hovered = [](uint32_t t) { return (t >= 1000 && t < 1300) || (t >= 2000 && t < 2700); };
    auto draw = [&](Panel& panel, uint32_t t) {
        now = t;
        panel.setMouse(hovered(t) ? 10 : 600, 10);
        clearScreen();
        EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
        return std::pair{at(400, 400), at(200, 300)};
    };
    std::pair<uint32_t, uint32_t> shown{};
    uint32_t wake = 900;
    int asleepMs = 0;
    for (uint32_t t = 900; t < 3800; ++t) {
        const bool input = t > 900 && hovered(t) != hovered(t - 1);
        if (t == wake || input) {
            takeFrameRequest();
            shown = draw(asked, t);
            std::optional<uint32_t> next = takeFrameRequest();
            ASSERT_TRUE(next.has_value()) << "the chain always moves on; at " << t;
            // A tick already come is the next frame (a rewind step shows only from the next one).
            wake = *next > t ? *next : t + 1;
        } else {
            ++asleepMs;
        }
        takeFrameRequest();
        ASSERT_EQ(draw(everyMs, t), shown) << "at " << t;
    }
    EXPECT_GT(asleepMs, 2800) << "the asked ticks are the changes, not every millisecond";
}

TEST_F(AnimationTest, BrokenChainFilesAreRefusedAndFreeTheFramesTheyLoaded) {
    Panel& panel = openPanel("bg.png", 0, 0, nullptr);
    const int liveBefore = debugLiveBlocks();
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {Case{"3 0 1 1\nf0.png\nf1.png\nf2.png\n", "Internal error !"},
                   Case{"3 100 1 1\nf0.png\nf1.png\n", "Internal error !"}, Case{"0 100 1 1\n", "Internal error !"},
                   Case{"2 100 1\nf0.png\nf1.png\n", "Internal error !"}, Case{"", "Internal error !"},
                   Case{"2000000000 100 1 1\nf0.png\n", "Internal error !"}}) {
        SCOPED_TRACE(c.text);
        writeFile("bad.txt", c.text);
        EXPECT_EQ(messageOf(panel.addAniChain("bad.txt")), c.message);
        EXPECT_EQ(panel.aniChains, nullptr);
        EXPECT_EQ(debugLiveBlocks(), liveBefore) << "the frames loaded before the error are freed";
    }
    EXPECT_EQ(messageOf(panel.addAniChain("none.txt")), "Cannot open AniChain file !");
}
