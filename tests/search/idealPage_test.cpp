/*
 * Drives the ideal page the way a reader would: start it, send scan codes, draw a frame, read the
 * text back from the pixels. The page starts from iart.cfg, which gives the line width in pixels
 * and the text colour, so a test that changes the file does so before calling start. Typed
 * characters come through the Keyboard's capture mode, while Shift comes from the scripted key
 * states. The height of the view passed to each frame limits how many lines the cursor can reach,
 * and the fixture's clock decides when the cursor shows.
 */
#include <string>

#include "searchFixture.h"
#include "support/errorText.h"

namespace {

// The 21 leading blanks are part of the text and put its 'A' in cell 21, where the colour check of
// the title looks.
constexpr char TITLE[] = "                     Artek idealny: (F1 -- Wyjscie)";
constexpr int ORIGIN_X = 24;

// Scan codes of the keys the tests press.
constexpr int KEY_A = 30, KEY_B = 48, KEY_2 = 3, KEY_SPACE = 57, KEY_BACKSPACE = 14, KEY_ENTER = 28, KEY_UP = 200,
              KEY_DOWN = 208, KEY_F1 = 59;

class IdealPageTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        writeFile("iart.cfg", "640 FF00FF\n");
        setViewHeight(400);
    }
    void TearDown() override {
        freePix(view);
        SearchTest::TearDown();
    }
    // The old pixels are freed before new ones are made, so a test may change the height as often
    // as it likes; the first call frees a Pix that holds nothing yet. The width stays 640, which
    // the pixel offsets in the tests rely on.
    void setViewHeight(int height) {
        freePix(view);
        createPix(view, 640, height);
    }
    // One key press in the keyboard's capture mode, then one frame of the page.
    void press(int code) {
        // No release is sent in between, and the same code sent again types again, as the test
        // with 81 equal keys needs.
        keyboard->handleKeyCode(code, 1);
        frame();
    }
    void frame() {
        // textAt takes any nonzero pixel for ink, so the view is blanked first; otherwise a
        // character or cursor from an earlier frame could be read as part of this one.
        clearRect(0, 0, 0, view.width, view.height, view, CLEAR_SOLID, 1.0f);
        EXPECT_EQ(messageOf(IdealPage::frame(view)), "");
    }
    // The text of page line i as drawn.
    std::string line(int i, int cells = 12) { return textAt(view, origin, 48 + 16 * i, cells); }

    Pix view;
    // It has to equal the value given to IdealPage::start, or line() reads beside the text.
    int origin = ORIGIN_X;  // where line() reads
};

TEST_F(IdealPageTest, StartCapturesTheKeyboardAndDrawsTheTitleLine) {
    hold(SDLK_x);
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    EXPECT_EQ(keyboard->captureMode, 1);
    // The x held before start is up again, so start also clears the key states.
    EXPECT_EQ(kwKeyState()[SDLK_x], 0);
    frame();
    EXPECT_EQ(textAt(view, ORIGIN_X, 16, sizeof TITLE - 1), TITLE);
    // The cell's top row is 12 above the base line, and 'A' is 0x41, whose second bit from the
    // left is set, hence the + 1.
    EXPECT_EQ(view.pixels[(16 - 12) * 640 + ORIGIN_X + 8 * 21 + 1], 0xFFFFFFu);  // 'A' in white
    EXPECT_EQ(IdealPage::finished(), 0);
}

TEST_F(IdealPageTest, TypedKeysFillTheLineUpToItsColumns) {
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    // Codes 43 and 86 both give a backslash, 41 a backquote and 53 a slash. The last three, 59, 1
    // and 0, type nothing, so seven characters and five blank cells are left.
    for (int code : {KEY_A, KEY_SPACE, KEY_B, 43, 86, 41, 53, 59, 1, 0}) press(code);
    EXPECT_EQ(line(0), "a b\\\\`/     ");
    EXPECT_EQ(view.pixels[(48 - 12) * 640 + ORIGIN_X + 1], 0xFF00FFu);  // in the file's colour

    // 640 pixels give 80 columns: the 81st key is dropped, so one Backspace leaves 79.
    origin = 0;
    // From x = 24 the 80th cell would end at 664, outside the 640 pixel view, so the full line is
    // started at 0.
    EXPECT_EQ(messageOf(IdealPage::start(origin)), "");
    for (int i = 0; i < 81; ++i) press(KEY_B);
    EXPECT_EQ(line(0, 80), std::string(80, 'b'));
    // If the 81st key had been stored without being drawn, this Backspace would take that one and
    // all 80 would still show.
    press(KEY_BACKSPACE);
    EXPECT_EQ(line(0, 80), std::string(79, 'b') + " ");
}

TEST_F(IdealPageTest, ShiftGivesShiftedFormsAndCapitals) {
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    hold(SDLK_LSHIFT);
    for (int code : {KEY_A, KEY_2, KEY_SPACE, 41, 13, 51, 43, KEY_B}) press(code);
    EXPECT_EQ(line(0), "A@ ~+<|B    ");
}

TEST_F(IdealPageTest, CommandsMoveTheCursorToTheEndOfLines) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> lines;  // the first three lines
    };
    // The cursor keeps no column: moving to another line puts it after that line's last character.
    // Up from "bbb" to "a" and then typing a gives "aa".
    const Case cases[] = {
        {"backspace on the empty first line does nothing", {KEY_BACKSPACE, KEY_A}, {"a", "", ""}},
        {"backspace takes the last character", {KEY_A, KEY_B, KEY_BACKSPACE, KEY_A}, {"aa", "", ""}},
        {"backspace on an empty line goes to the end of the one above",
         {KEY_A, KEY_ENTER, KEY_BACKSPACE, KEY_B},
         {"ab", "", ""}},
        {"up into a shorter line continues it",
         {KEY_A, KEY_ENTER, KEY_B, KEY_B, KEY_B, KEY_UP, KEY_A},
         {"aa", "bbb", ""}},
        {"down into a longer line continues it", {KEY_ENTER, KEY_B, KEY_B, KEY_UP, KEY_DOWN, KEY_A}, {"", "bba", ""}},
        {"up on the first line does nothing", {KEY_UP, KEY_A}, {"a", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each start gives an empty page, so no case sees the lines of the one before.
        EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
        for (int key : c.keys) press(key);
        for (int i = 0; i < 3; ++i) {
            std::string expected = c.lines[size_t(i)];
            // Padding to all 12 cells makes a character left behind after the expected text fail
            // the check too.
            EXPECT_EQ(line(i), expected + std::string(12 - expected.size(), ' ')) << "line " << i;
        }
    }
}

TEST_F(IdealPageTest, EnterAndDownStopAtTheLastVisibleLine) {
    // 80 pixels give one line past the first: lines 0 and 1.
    setViewHeight(80);
    for (int move : {KEY_ENTER, KEY_DOWN}) {
        SCOPED_TRACE(move);
        EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
        for (int i = 0; i < 3; ++i) press(move);
        press(KEY_A);
        EXPECT_EQ(line(1, 2), "a ");
    }
    // With 400 pixels the page has 22 lines.
    setViewHeight(400);
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    for (int i = 0; i < 30; ++i) press(KEY_ENTER);
    press(KEY_A);
    EXPECT_EQ(line(21, 1), "a");
}

TEST_F(IdealPageTest, CursorBlinksEveryHundredMillisecondsFromTheStart) {
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    press(KEY_A);
    struct Case {
        uint32_t elapsedMs;
        bool shown;
    };
    for (Case c :
         {Case{0, false}, Case{99, false}, Case{100, true}, Case{199, true}, Case{200, false}, Case{350, true}}) {
        SCOPED_TRACE(c.elapsedMs);
        // The fixture's clock stood at 1000 when the page started. The cursor shows in odd
        // hundreds of milliseconds: 350 / 100 is 3, so it is on; 200 / 100 is 2, so it is off.
        now = 1000 + c.elapsedMs;
        frame();
        EXPECT_EQ(line(0, 2), c.shown ? "a_" : "a ");
        // This is the second column of cell 1. An underscore is 0x5F, which has ink there, and it
        // is white rather than the text's colour.
        EXPECT_EQ(view.pixels[(48 - 12) * 640 + ORIGIN_X + 8 + 1], c.shown ? 0xFFFFFFu : 0u);
    }
}

TEST_F(IdealPageTest, F1FinishesThePage) {
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    hold(SDLK_F1);
    press(KEY_F1);
    EXPECT_EQ(IdealPage::finished(), 1);
    // The scan code of F1 arrives as well and must not put a character on the page.
    EXPECT_EQ(line(0, 1), " ");
    release(SDLK_F1);
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    EXPECT_EQ(IdealPage::finished(), 0);
}

TEST_F(IdealPageTest, NarrowWidthsCutTheLine) {
    writeFile("iart.cfg", "0x17 ffffff");  // 23 pixels: 2 columns
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    for (int i = 0; i < 3; ++i) press(KEY_A);
    EXPECT_EQ(line(0, 3), "aa ");
}

TEST_F(IdealPageTest, BrokenSettingsAndAreasStopWithTheirMessages) {
    struct Case {
        const char* what;
        const char* config;  // null: no file
        const char* message;
    };
    // The first four cases fail while the two values are read; the last three read well but give a
    // width outside 8 to 640.
    const Case cases[] = {
        {"no file", nullptr, "Cannot open Ideal art configuration file !"},
        {"one value", "640\n", "Syntax error in Ideal art configuration file !"},
        {"no colour digits", "640 zz\n", "Syntax error in Ideal art configuration file !"},
        {"a word", "wide FF\n", "Syntax error in Ideal art configuration file !"},
        {"too narrow", "7 FF\n", "Invalid value in Ideal art configuration file !"},
        {"too wide", "641 FF\n", "Invalid value in Ideal art configuration file !"},
        {"negative", "-8 FF\n", "Invalid value in Ideal art configuration file !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.config)
            writeFile("iart.cfg", c.config);
        else
            std::remove("iart.cfg");
        EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), c.message);
    }

    writeFile("iart.cfg", "8 FF\n");
    EXPECT_EQ(messageOf(IdealPage::start(ORIGIN_X)), "");
    // The heights tested fit height / 16 - 4 lines past the first, which must be 1 to 126: 79
    // gives 0 and 16 * 131 gives 127. The height is judged by frame, not by start.
    for (int height : {79, 16 * 131}) {
        SCOPED_TRACE(height);
        setViewHeight(height);
        EXPECT_EQ(messageOf(IdealPage::frame(view)), "Internal error !");
    }
    setViewHeight(16 * 130 + 15);  // 126 lines past the first: the most the page holds
    // The two refused frames leave the page usable, so no new start is needed.
    EXPECT_EQ(messageOf(IdealPage::frame(view)), "");
}

}  // namespace
