// Progress bar, interactive scrollbar and clock.
#include "font/FixedFont.h"
#include "panelFixture.h"

namespace {
constexpr uint32_t FULL = 0x00ff00, EMPTY = 0x0000ff, KNOB = 0xff0000;

class ControlsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        writeBackground();
    }
    // Draws the panel showing fraction f (through the interpolation arguments): the error's message,
    // "" when it was drawn.
    std::string drawAt(Panel& panel, float f) {
        clearScreen();
        return messageOf(panel.draw(nullptr, screen, 1, 1.0f, 0.0f, f));
    }
};
}  // namespace

TEST_F(ControlsTest, SliderTravelsWithTheFraction) {
    writeSolidPng("knob.png", 10, 10, KNOB);
    Panel& panel = openPanel("bg.png", 0, 400, nullptr);
    EXPECT_EQ(messageOf(panel.setProgressBar("knob.png", 100, 440, 7, 200)), "");
    EXPECT_EQ(panel.progressSlider, 1);
    for (auto [f, x] : {std::pair{0.0f, 100}, {0.5f, 200}, {1.0f, 300}, {-3.0f, 100}, {7.0f, 300}}) {
        EXPECT_EQ(drawAt(panel, f), "");
        EXPECT_EQ(at(x, 440), KNOB) << f;
        EXPECT_NE(at(x - 1, 440), KNOB) << f;
    }
}

TEST_F(ControlsTest, RevealedBarShowsTheFullHalfUpToTheFraction) {
    // 101 columns: full 0..49, empty 50..99, and one spare column that is never shown.
    std::vector<uint32_t> bar(101 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 101; ++x) bar[y * 101 + x] = x < 50 ? FULL : (x < 100 ? EMPTY : KNOB);
    writePng("bar.png", 101, 4, bar);
    Panel& panel = openPanel("bg.png", 0, 400, nullptr);
    EXPECT_EQ(messageOf(panel.setProgressBar("bar.png", 20, 450, 0, 0)), "");
    for (auto [f, fullColumns] : {std::pair{0.5f, 25}, {0.0f, 0}, {1.0f, 50}}) {
        EXPECT_EQ(drawAt(panel, f), "");
        for (int x = 0; x < 50; ++x) ASSERT_EQ(at(20 + x, 453), x < fullColumns ? FULL : EMPTY) << f << " " << x;
        EXPECT_EQ(at(70, 453), rowColour(453)) << "only half the picture is copied";
    }
}

TEST_F(ControlsTest, RevealedBarMustLieInsideTheScreen) {
    writeSolidPng("bar.png", 100, 4, FULL);
    for (auto [x, y] : {std::pair{540, 450}, {-1, 450}, {10, 476}, {640, 0}}) {
        Panel& panel = openPanel("bg.png", 0, 400, nullptr);
        EXPECT_EQ(messageOf(panel.setProgressBar("bar.png", x, y, 0, 0)), "");
        EXPECT_EQ(drawAt(panel, 0.5f), "ProgressBar origin has bad values !");
    }
}

TEST_F(ControlsTest, ScrollbarKnobFollowsTheFractionAndTheDrag) {
    writeSolidPng("track.png", 16, 200, FULL);
    writeSolidPng("knob.png", 16, 40, KNOB);
    std::vector<uint8_t> mask(640 * 480, 0);
    writeGif("mask.gif", 640, 480, mask);
    Panel& panel = openPanel("bg.png", 0, 0, "mask.gif");
    EXPECT_EQ(messageOf(panel.setScrollbar("track.png", "knob.png", 600, 100)), "");

    EXPECT_EQ(drawAt(panel, 0.5f), "");
    EXPECT_EQ(panel.knobTop(), 180);
    EXPECT_EQ(at(600, 179), FULL);
    EXPECT_EQ(at(600, 180), KNOB);
    EXPECT_EQ(at(615, 219), KNOB);
    EXPECT_EQ(at(600, 220), FULL);

    panel.setMouse(605, 185);
    EXPECT_EQ(panel.knobHit(), 1);
    EXPECT_EQ(panel.trackHit(), 1);
    panel.setMouse(605, 190);  // 90 below the track's top: (90 - 10) / (200 - 20)
    panel.dragKnob();
    EXPECT_FLOAT_EQ(panel.knobFraction, 80.0f / 180.0f);
    EXPECT_EQ(drawAt(panel, 0.9f), "");
    EXPECT_FLOAT_EQ(panel.knobFraction, 80.0f / 180.0f) << "a drag keeps its own fraction";
    for (auto [y, f] : {std::pair{0, 0.0f}, {479, 1.0f}}) {
        panel.setMouse(605, y);
        panel.dragKnob();
        EXPECT_EQ(panel.knobFraction, f);
    }
    panel.releaseKnob(1);
    EXPECT_EQ(panel.dragging, 0);
    EXPECT_EQ(panel.scrollRequested(), 1);
    EXPECT_EQ(panel.requestedFraction(), 1.0f);
    panel.clearScrollRequest();
    EXPECT_EQ(panel.scrollRequested(), 0);
    panel.dragKnob();
    panel.releaseKnob(1);
    panel.resetScrollbar();
    EXPECT_EQ(panel.scrollRequested() + panel.dragging, 0);

    panel.setMouse(599, 185);
    EXPECT_EQ(panel.knobHit() + panel.trackHit(), 0);
    panel.setMouse(605, 300);
    EXPECT_EQ(panel.trackHit(), 0);
}

TEST_F(ControlsTest, ScrollbarNeedsAMaskAndMatchingPictures) {
    writeSolidPng("track.png", 16, 200, FULL);
    writeSolidPng("knob.png", 16, 40, KNOB);
    writeSolidPng("wide.png", 17, 40, KNOB);
    writeSolidPng("tall.png", 16, 200, KNOB);
    Panel& panel = openPanel("bg.png", 0, 0, nullptr);
    EXPECT_EQ(messageOf(panel.setScrollbar("track.png", "knob.png", 600, 100)), "");
    panel.setMouse(605, 105);
    EXPECT_EQ(panel.knobHit() + panel.trackHit(), 0) << "no mask, no hit";
    EXPECT_EQ(messageOf(panel.setScrollbar("track.png", "wide.png", 0, 0)),
              "Interactive scrollbar picture dimensions are wrong (x) !");
    EXPECT_EQ(messageOf(panel.setScrollbar("track.png", "tall.png", 0, 0)),
              "Interactive scrollbar picture dimensions are wrong (y) !");
}

namespace {
// A fixed font whose digits carry their own code in their top row and whose colon fills its
// bottom row, so that the clock can be read back from the screen.
class ClockTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        fixedFont = new FixedFont;
        for (int c = '0'; c <= '9'; ++c) fixedFont->glyphs[16 * c] = uint8_t(c);
        fixedFont->glyphs[16 * ':' + 15] = 0xff;
    }
    void TearDown() override {
        delete fixedFont;
        fixedFont = nullptr;
        ControlsTest::TearDown();
    }
    // The character whose top row is drawn at (x, y).
    char cellAt(int x, int y) const {
        int code = 0;
        for (int k = 0; k < 8; ++k) code |= (at(x + k, y) == 0xff00) << k;
        return char(code);
    }
    std::string clockText(Panel& panel) {
        EXPECT_EQ(drawAt(panel, 0.0f), "");
        // Cells stand 12 rows above the text's base line at clockY + 14.
        std::string text{cellAt(200, 102), cellAt(208, 102), ' ', cellAt(219, 102), cellAt(227, 102)};
        if (at(213, 117) == 0xff00 && at(220, 117) == 0xff00) text[2] = ':';
        return text;
    }
};
}  // namespace

TEST_F(ClockTest, ShowsHoursAndMinutesWithTheColonOnEvenSeconds) {
    Panel& panel = openPanel("bg.png", 0, 400, nullptr);
    panel.setClock(200, 100);
    timeOfDay = {9, 5, 4};
    EXPECT_EQ(clockText(panel), "09:05");
    timeOfDay = {9, 5, 5};
    EXPECT_EQ(clockText(panel), "09 05");
    timeOfDay = {23, 59, 58};
    EXPECT_EQ(clockText(panel), "23:59");
}

// An ALT box whose size comes from a panel file is checked before its picture is made: a size
// the allocator cannot meet is the panel's error, not the end of the program.
TEST_F(ClockTest, AnAltBoxTooLargeToAllocateIsAnErrorOfThePanel) {
    struct Case {
        const char* what;
        int width, height;
    } cases[] = {{"empty", 0, 10}, {"wide", 99999960, 50}, {"both huge", 2147483647, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel& panel = openPanel("bg.png", 0, 400, nullptr);
        EXPECT_EQ(messageOf(panel.setAltBox(0, 0, c.width, c.height)), "Internal error !");
        EXPECT_EQ(panel.hasAltBox, 0);
    }
}

TEST_F(ClockTest, ExtremePositionsDrawNothingAndReachNothingOutside) {
    // Every control of a panel file that lies about its place: drawing and hit tests stay inside
    // the pictures (the sanitizer run checks the arithmetic too).
    writeSolidPng("knob.png", 10, 10, KNOB);
    writeSolidPng("track.png", 10, 100, FULL);
    std::vector<uint8_t> mask(640 * 480, 0);
    writeGif("mask.gif", 640, 480, mask);
    for (int far : {2147483647, -2147483647 - 1}) {
        Panel& panel = openPanel("bg.png", 0, 400, "mask.gif");
        EXPECT_EQ(messageOf(panel.setProgressBar("knob.png", far, far, 1, far)), "");
        EXPECT_EQ(messageOf(panel.setScrollbar("track.png", "knob.png", far, far)), "");
        panel.setClock(far, far);
        EXPECT_EQ(messageOf(panel.setAltBox(far, far, 10, 10)), "");
        EXPECT_EQ(messageOf(panel.addButton("knob.png", far, far, 0, ButtonAction(1))), "");
        for (float f : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(drawAt(panel, f), "");
        panel.setMouse(far, far);
        panel.dragKnob();
        EXPECT_EQ(panel.knobHit() + panel.trackHit() + panel.buttonAction(), 0);
        for (int y = 0; y < 400; ++y) ASSERT_EQ(at(320, y), 0u);
    }
}
