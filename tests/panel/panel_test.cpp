// Panels: band cutting, the hit mask, buttons, and the panel-file reader.
#include <cstdint>
#include <cstdio>

#include "panel/panelFile.h"
#include "panelFixture.h"

namespace {
// Checks panels at two levels: first built by direct calls to Panel::open and addButton, then read
// from a text file by loadPanelFile. Every background row has its own colour, so a pixel read back
// tells which row a band was cut from. The panel-file tests share one complete file held as a list
// of lines; joinLines cuts it short or swaps one line to make the broken variants. Panels from
// loadPanelFile come back through a raw pointer that the test deletes, while those from openPanel
// belong to the fixture.
constexpr uint32_t RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff;

// A 640x480 mask: colour 16 in the rectangle x 0..99, y 0..49, colour 0 elsewhere.
void writeMask(const std::string& name = "mask.gif", int height = 480) {
    // The height can differ from 480 so that a test can make a mask that does not match its
    // background.
    std::vector<uint8_t> indices(640 * size_t(height), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) indices[size_t(y) * 640 + x] = 16;
    writeGif(name, 640, height, indices);
}

// The first `count` lines of `lines`, line `replaced` (if any) given as `replacement`.
std::string joinLines(const std::vector<std::string>& lines, size_t count, size_t replaced = SIZE_MAX,
                      const std::string& replacement = "") {
    std::string text;
    // With the default SIZE_MAX no index matches, so nothing is replaced. A count beyond the list
    // stops at its end, and each line kept gets its newline.
    for (size_t i = 0; i < count && i < lines.size(); ++i) text += (i == replaced ? replacement : lines[i]) + "\n";
    return text;
}

// Every item of a panel file, one line each.
const std::vector<std::string> fullPanelFile = {
    "bg.png\t(background)",
    "0",
    "400",
    "12 text origin",
    "1",
    "bar.png",
    "100",
    "440",
    "1",
    "200",  // slider progress bar
    "1",
    "10",
    "410",
    "200",
    "20",  // ALT box
    "1",
    "mask.gif",  // mask
    "2",         // buttons
    "btnA.png",
    "10",
    "20",
    "0x10",
    "010",
    "btnB.png",
    "30",
    "20",
    "16",
    "9",
    "1",
    "1",
    "chain.txt",  // one chain
    "1",
    "600",
    "100",
    "track.png",
    "knob.png",  // scrollbar
    "1",
    "500",
    "450",  // clock
};

void writeFullPanelPictures() {
    writeBackground();
    writeMask();
    writeSolidPng("bar.png", 20, 10, BLUE);
    writeSolidPng("btnA.png", 8, 8, RED);
    writeSolidPng("btnB.png", 8, 8, GREEN);
    writeSolidPng("frame.png", 4, 4, BLUE);
    writeFile("chain.txt", "1 100 300 300\nframe.png\n");
    // The scrollbar accepts only a knob as wide as its track and shorter than it: 16 columns each,
    // 40 rows against 200.
    writeSolidPng("track.png", 16, 200, GREEN);
    writeSolidPng("knob.png", 16, 40, RED);
}
}  // namespace

using PanelBands = PanelTest;

TEST_F(PanelBands, BackgroundIsCutIntoTopAreaAndBottom) {
    struct Case {
        int top, bottomStart;
        int topRows, areaRows, bottomRows;
    };
    // A bottom start of 0 means no bottom band, so the area runs to row 480. With 100 and 380 the
    // area gets 380 - 100 = 280 rows and the bottom 480 - 380 = 100.
    for (Case c : {Case{0, 0, 0, 480, 0}, Case{0, 400, 0, 400, 80}, Case{100, 380, 100, 280, 100}}) {
        SCOPED_TRACE(testing::Message() << c.top << "/" << c.bottomStart);
        writeBackground();
        Panel& panel = openPanel("bg.png", c.top, c.bottomStart, nullptr);
        EXPECT_EQ(panel.hasTop, c.topRows > 0);
        EXPECT_EQ(panel.hasBottom, c.bottomRows > 0);
        EXPECT_EQ(panel.top.height, c.topRows);
        EXPECT_EQ(panel.middle.height, c.areaRows);
        EXPECT_EQ(panel.bottom.height, c.bottomRows);
        EXPECT_EQ(panel.middle.pixels[0], rowColour(c.topRows));
        // This is the first pixel of the area's last row: with 100 and 380 it is area row 279,
        // which is background row 379.
        EXPECT_EQ(panel.bufferA.pixels[640 * (c.areaRows - 1)], rowColour(c.topRows + c.areaRows - 1));
        EXPECT_EQ(panel.bufferB.height, c.areaRows);

        clearScreen();
        EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
        EXPECT_EQ(at(5, 0), c.topRows ? rowColour(0) : 0u);
        EXPECT_EQ(at(5, 479), c.bottomRows ? rowColour(479) : 0u);
        EXPECT_EQ(at(5, c.topRows), 0u) << "the bands leave the article area alone";
        EXPECT_EQ(messageOf(panel.drawArticle(nullptr, 1, screen)), "");
        EXPECT_EQ(at(5, c.topRows), rowColour(c.topRows));
        EXPECT_EQ(at(639, c.topRows + c.areaRows - 1), rowColour(c.topRows + c.areaRows - 1));
    }
}

TEST_F(PanelBands, BandsWithoutRowsAreFatal) {
    writeBackground();
    // Equal limits leave the area no rows, and a bottom start of 480 leaves the bottom band none.
    // The huge pair has 100 rows between its limits, but they lie far below the picture.
    EXPECT_EQ(messageOf(Panel::open("bg.png", 50, 50, nullptr)), "Internal error !");
    EXPECT_EQ(messageOf(Panel::open("bg.png", 0, 480, nullptr)), "Internal error !");
    EXPECT_EQ(messageOf(Panel::open("bg.png", 2000000000, 2000000100, nullptr)), "Internal error !");
    EXPECT_EQ(messageOf(Panel::open(nullptr, 0, 0, nullptr)), "Internal error !");
}

TEST_F(PanelBands, AnAreaThatDoesNotFitTheScreenIsRefused) {
    writeSolidPng("wide.png", 800, 480, RED);
    // The 800-column picture is accepted when the panel is opened; the width is refused only when
    // the area is drawn to the 640-column screen.
    Panel& panel = openPanel("wide.png", 0, 0, nullptr);
    EXPECT_EQ(messageOf(panel.drawArticle(nullptr, 1, screen)), "Internal !");
}

using PanelMask = PanelTest;

TEST_F(PanelMask, MaskMustDecodeAndMatchTheBackground) {
    writeBackground();
    // The mask must have as many rows as the background; this one is a single row short.
    writeMask("short.gif", 479);
    writeFile("notagif.gif", "PNG? no");
    EXPECT_EQ(messageOf(Panel::open("bg.png", 0, 400, "short.gif")), "Buttonmask have wrong size !");
    EXPECT_EQ(messageOf(Panel::open("bg.png", 0, 400, "notagif.gif")), "Pix loader error ![GIF]");
}

TEST_F(PanelMask, ButtonsSharingAColourLaterWinsAndAllHighlight) {
    writeBackground();
    writeMask();
    writeSolidPng("a.png", 8, 8, RED);
    writeSolidPng("b.png", 8, 8, GREEN);
    writeSolidPng("c.png", 8, 8, BLUE);
    Panel& panel = openPanel("bg.png", 0, 400, "mask.gif");
    EXPECT_EQ(messageOf(panel.addButton("a.png", 10, 420, 16, ButtonAction(7))), "");
    EXPECT_EQ(messageOf(panel.addButton("b.png", 30, 420, 16, ButtonAction(9))), "");
    // Colour 0 is what the mask holds outside its rectangle, so this button lights up when the
    // pointer is off the other two.
    EXPECT_EQ(messageOf(panel.addButton("c.png", 50, 420, 0, ButtonAction(11))), "");

    panel.setMouse(5, 5);
    EXPECT_EQ(panel.buttonAction(), 9);
    EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
    EXPECT_EQ(at(10, 420), RED);
    EXPECT_EQ(at(30, 420), GREEN);
    EXPECT_EQ(at(50, 420), rowColour(420));

    // Outside the mask no action, but drawing treats the spot as colour 0.
    panel.setMouse(-1, 10);
    // The action and the picture differ here on purpose: the pointer is off the screen, so nothing
    // can be triggered, yet the colour 0 button is drawn.
    EXPECT_EQ(panel.buttonAction(), 0);
    EXPECT_EQ(messageOf(panel.draw(nullptr, screen, 0, 0, 0, 0)), "");
    // The screen was not cleared in between; the draw repaints the bottom band, which removes the
    // earlier highlight.
    EXPECT_EQ(at(10, 420), rowColour(420));
    EXPECT_EQ(at(50, 420), BLUE);
    panel.setMouse(100, 480);
    EXPECT_EQ(panel.buttonAction(), 0);
}

TEST_F(PanelMask, AniSuffixInAnyCaseMakesAnAnimatedButton) {
    writeBackground();
    writeSolidPng("f.png", 4, 4, RED);
    // The last name has no newline after it and still counts, which gives two frames.
    writeFile("spin.ANI", "f.png\nf.png");
    // A name that is nothing but the suffix is loaded as a still picture, so this file holds a PNG
    // and not a list of frames.
    writeSolidPng(".ani", 4, 4, GREEN);
    Panel& panel = openPanel("bg.png", 0, 400, nullptr);
    EXPECT_EQ(messageOf(panel.addButton("spin.ANI", 0, 0, 1, ButtonAction(1))), "");
    EXPECT_EQ(panel.buttons->animated, 1);
    EXPECT_EQ(panel.buttons->frameCount, 2);
    EXPECT_TRUE(logContains("Animated button found!: [spin.ANI] "));
    EXPECT_EQ(messageOf(panel.addButton(".ani", 0, 0, 1, ButtonAction(1))), "");
    EXPECT_EQ(panel.buttons->animated, 0);
    EXPECT_EQ(panel.buttons->image.pixels[0], GREEN);
}

using PanelFile = PanelTest;

TEST_F(PanelFile, EveryItemIsRead) {
    writeFullPanelPictures();
    writeFile("full.pan", joinLines(fullPanelFile, fullPanelFile.size()));
    Panel* panel = nullptr;
    // The first line carries a remark after a tab and the text origin one after a space; neither
    // disturbs the value read.
    ASSERT_EQ(messageOf(loadPanelFile("full.pan", panel)), "");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->middle.height, 400);
    EXPECT_EQ(panel->textX, 12);
    EXPECT_EQ(panel->hasProgress, 1);
    EXPECT_EQ(panel->progressSlider, 1);
    EXPECT_EQ(panel->progressTravel, 200);
    EXPECT_EQ(panel->progressX, 100);
    EXPECT_EQ(panel->altBox.width, 200);
    EXPECT_EQ(panel->altY, 410);
    ASSERT_NE(panel->buttons, nullptr);
    EXPECT_EQ(panel->buttons->colour, 16);  // btnB, the later one, heads the list
    EXPECT_EQ(panel->buttons->action, 9);
    // Numbers follow C prefixes: 0x10 is hexadecimal 16, and 010 is octal 8, not ten.
    EXPECT_EQ(panel->buttons->next->colour, 16);  // "0x10"
    EXPECT_EQ(panel->buttons->next->action, 8);   // "010"
    ASSERT_NE(panel->aniChains, nullptr);
    EXPECT_EQ(panel->aniChains->frameTime, 100);
    EXPECT_EQ(panel->hasScrollbar, 1);
    EXPECT_EQ(panel->scrollX, 600);
    EXPECT_EQ(panel->hasClock, 1);
    EXPECT_EQ(panel->clockY, 450);
    delete panel;
}

TEST_F(PanelFile, AbsentFeaturesSkipTheirItems) {
    writeBackground();
    // Nine zeros are enough: two band limits, the text origin, and the flags for progress bar, ALT
    // box, mask, chains, scrollbar and clock. The button count comes only after a mask name, so
    // without a mask it is not read; a tenth number would be looked for in the last line.
    writeFile("plain.pan", "bg.png\n0\n0\n0\n0\n0\n0\n0\n0\n0\nnot read\n");
    Panel* panel = nullptr;
    ASSERT_EQ(messageOf(loadPanelFile("plain.pan", panel)), "");
    EXPECT_EQ(panel->hasProgress + panel->hasAltBox + panel->hasMask + panel->hasScrollbar + panel->hasClock, 0);
    EXPECT_EQ(panel->buttons, nullptr);
    EXPECT_EQ(panel->aniChains, nullptr);
    delete panel;
}

TEST_F(PanelFile, MissingLinesAndNumbersAreParseErrors) {
    writeFullPanelPictures();
    // Cut after the background, inside the progress items, before the mask name, inside a button
    // group, before the chain names, before the knob name and before the clock's y.
    for (size_t lines : {1, 7, 16, 20, 30, 35, 38}) {
        SCOPED_TRACE(lines);
        writeFile("cut.pan", joinLines(fullPanelFile, lines));
        // The slot starts null, so deleting it is harmless even when the file breaks off before a
        // panel was made.
        Panel* panel = nullptr;
        EXPECT_EQ(messageOf(loadPanelFile("cut.pan", panel)), "Parse error !");
        delete panel;  // a panel left half-built in its slot is the slot owner's to free
    }
    // Index 2 is the bottom band's start, and a word there is no number.
    writeFile("wordy.pan", joinLines(fullPanelFile, fullPanelFile.size(), 2, "four hundred"));
    Panel* panel = nullptr;
    EXPECT_EQ(messageOf(loadPanelFile("wordy.pan", panel)), "Parse error !");
    EXPECT_EQ(panel, nullptr) << "the bands are read before the panel is made";
    EXPECT_EQ(messageOf(loadPanelFile("missing.pan", panel)), "Cannot open panel file !");
}

TEST_F(PanelFile, SliderWithoutTravelIsFatal) {
    writeFullPanelPictures();
    // Index 9 is the travel, after the slider flag at index 8. A slider needs a travel other than
    // 0; a bar without the flag may have 0.
    writeFile("still.pan", joinLines(fullPanelFile, fullPanelFile.size(), 9, "0"));
    Panel* panel = nullptr;
    EXPECT_EQ(messageOf(loadPanelFile("still.pan", panel)), "Internal error !");
    delete panel;
}
