// quillwort-tool panel: one frame of a panel file as a PNG.
#include "base/debug.h"
#include "gfx/pixload.h"
#include "panelFixture.h"

namespace {
// Runs the quillwort-tool program on a small panel file and checks single pixels of the PNG it
// writes. SetUp writes the files the panel names and gives the still button, each animation frame
// and each chain frame its own colour, so one pixel tells which picture was drawn. The run helper
// starts the program and loads the picture only on exit status 0; the caller then frees it.
constexpr uint32_t HIGHLIGHT = 0xff4040, CLOCK = 0x00ff00;

class PanelTool : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        writeBackground();
        std::vector<uint8_t> mask(640 * 480, 0);
        // Colour 1 spans x 20..119, just the still button's 100x40 picture; colour 2 spans x
        // 120..199, around the animated button at x = 150.
        for (int y = 10; y < 50; ++y)
            for (int x = 20; x < 200; ++x) mask[y * 640 + x] = x < 120 ? 1 : 2;
        writeGif("mask.gif", 640, 480, mask);
        writeSolidPng("button.png", 100, 40, HIGHLIGHT);
        for (int i = 0; i < 4; ++i) writeSolidPng(numberedPng("c", i), 8, 8, 0x000010u * uint32_t(i + 1));
        writeSolidPng("a0.png", 8, 8, 0x400000);
        writeSolidPng("a1.png", 8, 8, 0x800000);
        writeFile("spin.ani", "a0.png\na1.png\n");
        writeFile("chain.txt", "4 250 300 20\nc0.png\nc1.png\nc2.png\nc3.png\n");
        // The fixed font stores its leftmost pixel in the top bit: ':' fills its bottom row.
        std::string font(4096, '\0');
        // A glyph takes 16 bytes, one per row, so offset 15 is the colon's last row. The digits
        // stay blank, and the colon is the clock's only visible mark.
        font[16 * ':' + 15] = char(0xff);
        writeFile("fixed.fnt", font);
        writeFile("fonts.txt", "");
        writeFile(
            "p.pan",
            "DATA/panels/bg.png\n0\n400\n0\n0\n0\n1\nmask.gif\n2\nbutton.png\n20\n10\n1\n5\nspin.ani\n150\n10\n2\n6\n"
            "1\n1\nchain.txt\n0\n1\n500\n440\n");
    }

    // Runs the subcommand; on success loads the picture it wrote into `out`.
    int run(const std::string& arguments, Pix& out, std::string* text = nullptr) {
        const int status =
            runCommand(binPath("quillwort-tool") + " panel DATA/panels/p.pan out.png " + arguments, text);
        if (status == 0) {
            kwPixLoaderInit();
            orFatal(loadPix("out.png", &out));
        }
        return status;
    }
    static uint32_t pixel(const Pix& pix, int x, int y) { return pix.pixels[y * pix.width + x]; }
};
}  // namespace

TEST_F(PanelTool, DrawsTheHoveredButtonTheClockAndTheChainsMoment) {
    Pix plain, hovered;
    ASSERT_EQ(run("", plain), 0);
    EXPECT_EQ(pixel(plain, 20, 10), rowColour(10));
    EXPECT_EQ(pixel(plain, 0, 100), rowColour(100)) << "the bare area background";
    EXPECT_EQ(pixel(plain, 300, 20), 0x000010u) << "chains start at frame 0";

    ASSERT_EQ(run("--mouse 30 20 --time 09:05:04 --elapsed 300", hovered), 0);
    EXPECT_EQ(pixel(hovered, 20, 10), HIGHLIGHT);
    EXPECT_EQ(pixel(hovered, 119, 49), HIGHLIGHT);
    // The colon's cell starts 13 columns right of the clock's x, and its last row lies 17 below
    // the clock's y: 500 + 13 and 440 + 17.
    EXPECT_EQ(pixel(hovered, 513, 457), CLOCK) << "the colon of an even second";
    EXPECT_EQ(pixel(hovered, 300, 20), 0x000020u) << "frame 1 at 300 ms";
    freePix(plain);
    freePix(hovered);

    ASSERT_EQ(run("--time 09:05:05 --mouse -1 -1", plain), 0);
    EXPECT_EQ(pixel(plain, 513, 457), rowColour(457));
    freePix(plain);
}

TEST_F(PanelTool, AnimatedButtonsStandAsTheyDoAfterTheElapsedTime) {
    struct Case {
        const char* arguments;
        uint32_t shown;
    };
    // Frames last 120 ms. Without a hover the button starts on frame 0 and has given way to the
    // background by 500 ms; a hover of 130 ms has reached frame 1.
    for (Case c :
         {Case{"", 0x400000}, Case{"--elapsed 500", rowColour(10)}, Case{"--mouse 160 20 --elapsed 130", 0x800000}}) {
        Pix out;
        ASSERT_EQ(run(c.arguments, out), 0) << c.arguments;
        EXPECT_EQ(pixel(out, 150, 10), c.shown) << c.arguments;
        freePix(out);
    }
}

TEST_F(PanelTool, BadArgumentsGiveTheUsageAndBadPanelsTheirMessage) {
    Pix none;
    std::string text;
    for (const char* arguments : {"--mouse 1", "--time 24:00:00", "--elapsed -5", "--colour red", "--time 9:5"}) {
        EXPECT_EQ(run(arguments, none, &text), 2) << arguments;
        EXPECT_NE(text.find("usage: quillwort-tool panel FILE OUT.png"), std::string::npos);
    }
    // The file stops before the bottom band's start, so the arguments are accepted and the panel
    // reader fails, with status 1 instead of 2.
    writeFile("p.pan", "DATA/panels/bg.png\n0\n");
    EXPECT_EQ(run("", none, &text), 1);
    EXPECT_EQ(text, "Parse error !\n");
}
