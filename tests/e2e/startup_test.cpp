// The real reader, started headless with SDL's dummy drivers and driven by an input script.
#include <string>
#include <vector>

#include "readerRun.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/settingsFile.h"

namespace {

// Compared with the run's entire standard output and standard error, so a single extra line, such
// as a warning from a library, fails the test.
const char* SUMMARY_OF_DEFAULTS =
    "\n -------------------------------------------------- "
    "\n Engine will use SIMD (CRASH on non IntelP3 !!)"
    "\n Engine will use MMX "
    "\n Engine will run Fullscreen "
    "\n Engine display will be doublebuffered "
    "\n Engine will use HW surfaces (if avail) "
    "\n Engine MouseSleepDelay will be 2000 ms"
    "\n Engine Scroll/Fade time will be 2000 ms"
    "\n Engine MSX Quality: BEST"
    "\n Engine will start witch tune number 0 "
    "\n Engine will try to switch mode to 32 BPP "
    "\n Engine will USE msx player !"
    "\n -------------------------------------------------- \n";

class ReaderRun : public InTempDir {
protected:
    void SetUp() override {
        writeFixtureMagazine();
        prepareRunFolder();
    }
    // Runs the reader with the script; returns its exit status and keeps its output in `output`.
    int run(const std::string& script) {
        // Default options: the reader, with leak checking on, so a leak can change the status as
        // well as the output.
        RunResult result = runProgram(script);
        output = result.output;
        return result.status;
    }
    std::string output;
};

// The first Escape starts the closing cover and the second ends it early. The key is released in
// between so that the second counts as a new press.
const std::string ESCAPE_TWICE = "key down escape\nframe\nkey up escape\nframe\nframe\nkey down escape\nframe\n";
// Built from the string above, which must stay defined first: these constants are initialised in
// the order they are written.
const std::string OK_THEN_ESCAPE_TWICE = "key down return\nframe\n" + ESCAPE_TWICE;

}  // namespace

TEST_F(ReaderRun, StartsPrintsTheSummaryAndQuitsCleanly) {
    ASSERT_EQ(run(OK_THEN_ESCAPE_TWICE), 0) << output;
    EXPECT_EQ(output, SUMMARY_OF_DEFAULTS);
    for (const char* line :
         {"SDL_DriverProps: Can create only SW Surfaces", "SDL_BitsPerPixel:  32 ", "SDL_BytesPerPixel: 4 ",
          "SDL_Masks: FF0000 FF00 FF   ", "PIX: DATA/panels/cursor.png ", "App finished normaly !"})
        EXPECT_TRUE(logContains(line)) << line;
    std::vector<std::string> log = logMessages();
    EXPECT_EQ(log.back(), "App finished normaly !");
    for (const std::string& line : log) EXPECT_EQ(line.find("STILL ALLOCATED"), std::string::npos) << line;
    // Nothing extracted is left behind, here or in the run's TMPDIR.
    EXPECT_EQ(leftTemporaryFiles(), std::vector<std::string>{});
}

TEST_F(ReaderRun, EveryDepthStartsWithItsPixelLayout) {
    // The masks follow from the depth: 15 bits give five to each colour (7C00 is bits 10 to 14),
    // while 16 bits give green a sixth (7E0 is bits 5 to 10).
    struct Case {
        int bpp;
        const char* bits;
        const char* masks;
    } cases[] = {{15, "SDL_BitsPerPixel:  15 ", "SDL_Masks: 7C00 3E0 1F   "},
                 {16, "SDL_BitsPerPixel:  16 ", "SDL_Masks: F800 7E0 1F   "},
                 {32, "SDL_BitsPerPixel:  32 ", "SDL_Masks: FF0000 FF00 FF   "}};
    for (const Case& c : cases) {
        writeSettings(c.bpp);
        // Emptied before each run, so that a line logged at the previous depth cannot satisfy the
        // checks below.
        writeFile("debug.log", "");
        ASSERT_EQ(run(OK_THEN_ESCAPE_TWICE), 0) << c.bpp << output;
        EXPECT_NE(output.find("switch mode to " + std::to_string(c.bpp) + " BPP"), std::string::npos);
        EXPECT_TRUE(logContains(c.bits)) << c.bpp;
        EXPECT_TRUE(logContains(c.masks)) << c.bpp;
        EXPECT_TRUE(logContains("App finished normaly !")) << c.bpp;
    }
}

// Closing the window takes the same two steps as Escape: one request for the closing cover,
// another to cut it short.
TEST_F(ReaderRun, WindowClosedTwiceEndsTheRun) {
    EXPECT_EQ(run("key down return\nframe\nquit\nframe\nframe\nquit\nframe\n"), 0) << output;
    EXPECT_TRUE(logContains("App finished normaly !"));
}

// 666 is 2 * 256 + 154, so the parent sees 154. The empty output shows that the run ended before
// the summary was printed.
TEST_F(ReaderRun, CancellingTheFormEndsTheProcessBeforeAnythingStarts) {
    // The status 666 reaches the parent as its low 8 bits.
    EXPECT_EQ(run("key down escape\nframe\n"), 666 & 0xff);
    EXPECT_EQ(output, "");
    EXPECT_FALSE(logContains("App finished normaly !"));
}

TEST_F(ReaderRun, OptionsChosenInTheFormWithTheMouseAreSavedAndUsed) {
    // Untick "Sound on", press Save, then OK (points inside those controls of the 337 x 631 form).
    const std::string clicks =
        "press 1 232 349\nrelease 1 232 349\n"
        "press 1 270 605\nrelease 1 270 605\n"
        "press 1 160 605\nrelease 1 160 605\nframe\n";
    // The last click has already pressed OK, so only the Escapes follow; OK_THEN_ESCAPE_TWICE
    // would send a Return to the running reader.
    ASSERT_EQ(run(clicks + ESCAPE_TWICE), 0) << output;
    EXPECT_EQ(output.find("msx player"), std::string::npos) << output;
    std::string saved = readFile("setup.cfg");
    // Fatal on purpose: substr below throws if the file is shorter than its starting offset, as an
    // absent or empty one would be.
    ASSERT_EQ(saved.size(), 1084u);
    // Four zero bytes read as 0 in either byte order. The count is given because a plain literal
    // would end at its first zero.
    EXPECT_EQ(saved.substr(32, 4), std::string(4, '\0'));  // msxOn
}

TEST_F(ReaderRun, AMissingCursorPictureIsFatal) {
    // Removed only now, because SetUp has just written the fixture files.
    std::remove("cursor.png");
    EXPECT_EQ(run(OK_THEN_ESCAPE_TWICE), 1);
    EXPECT_NE(output.find("cursor.png"), std::string::npos) << output;
}
