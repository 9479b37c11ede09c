// Long scripted sessions of the whole program over the fixture magazine, from the setup form to the
// end of the closing cover, at every depth: every key of the default key table, every link kind,
// every transition style, the search, the ideal page, the picture view, the text export and the
// panel buttons. After each run nothing may be left: no block of the debug allocator or of
// operator new, no temporary file, and the log ends in the orderly way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "readerRun.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/settingsFile.h"

namespace {

std::string frames(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "frame\n";
    return s;
}

std::string holdKey(const std::string& name, int framesHeld) {
    return "key down " + name + "\n" + frames(framesHeld) + "key up " + name + "\nframe\n";
}

std::string typeText(const std::string& keys) {
    std::string s;
    for (char c : keys) s += tapKey(std::string(1, c));
    return s;
}

// The closing cover to its end (it ends the run), with a picture of it for the shot tool.
std::string closingCover(const std::string& trigger) { return trigger + "wait 5000\nshot cover\nwait 5500\n"; }

// Everything by the keyboard. The link cursor starts on the first link of an article that opens.
std::string keyboardSession() {
    std::string s = throughOpeningCover();
    s += tapKey(".") + tapKey(",") + tapKey(".") + tapKey(",") + tapKey("return") + "frame\n";  // other.art
    s += tapKey("space");                                                                      // back
    s += tapKey("h") + tapKey("m");                                                            // help, index
    s += tapKey(".") + tapKey("return");                                                       // long.art
    // Each style in turn for the page moves: cut, dissolve, cross-fade, page turn, slide.
    for (int style = 0; style < 5; ++style)
        s += tapKey("s") + tapKey("page down") + tapKey("right") + tapKey("page up") + tapKey("left");
    s += holdKey("down", 3) + holdKey("up", 2) + tapKey("end") + tapKey("home");
    s += tapKey("y") + tapKey("y") + tapKey("w");  // both column modes, the text export
    s += tapKey("1") + tapKey("2") + tapKey("3") + tapKey("3") + tapKey("4") + tapKey("5");
    s += tapKey("p") + tapKey("p") + tapKey("p");  // round all three panels
    s += tapKey("space");
    s += tapKey("f") + typeText("ann") + tapKey("return") + frames(2);  // the search and its results
    s += tapKey(".") + tapKey("return") + tapKey("space");              // a result and back
    return s + closingCover(tapKey("escape"));
}

// Everything by the mouse: each link of the index, the panel's buttons, the wheel and the knob.
std::string mouseSession() {
    std::string s = throughOpeningCover();
    s += clickLink(0) + click(100, 100, 3);  // other.art, then back by the right button
    s += clickLink(1) + "frame\n";           // long.art, its ALT text shown on the way
    const int lineDownX = fixtureButtonX(6);
    s += "motion " + std::to_string(lineDownX) + " 450\nframe\npress 1 " + std::to_string(lineDownX) +
         " 450\nframe\nframe\nrelease 1 " + std::to_string(lineDownX) + " 450\nframe\n";
    for (int action : {5, 8, 7}) s += clickButton(action);                // line up, page down and up
    s += "motion 200 200\npress 5 200 200\nframe\npress 4 200 200\nframe\n";  // the wheel
    s += "motion 626 90\npress 1 626 90\nframe\nmotion 626 250\nframe\nrelease 1 626 250\nframe\nframe\n";
    s += clickButton(17);                                                 // back
    s += clickLink(3);                                                    // music
    s += clickLink(4) + frames(3) + tapKey("space");                      // the effect, left by Space
    s += clickLink(5) + typeText("hi") + tapKey("return") + tapKey("backspace") + tapKey("shift+1") +
         tapKey("f1");                                                    // the ideal page
    s += clickLink(6);                                                    // a document
    s += clickLink(7) + frames(3) + click(100, 100, 3);                   // the picture view
    for (int action : {2, 15, 16, 3, 4, 9, 12, 13, 14}) s += clickButton(action);
    s += clickLink(2) + tapKey("p");                                      // panel three, and round
    return s + closingCover(clickButton(1));
}

struct Session {
    const char* what;
    std::string (*script)();
    std::vector<std::string> log;  // messages that must appear in this order
};

const Session KEYBOARD = {"keyboard",
                          keyboardSession,
                          {"Registering as used: [ART:DATA/arts/other.art]", "Parsing: [DATA/arts/other.art]",
                           "Parsing: [DATA/arts/index.art]", "Parsing: [DATA/arts/help.art]",
                           "Parsing: [DATA/arts/index.art]", "Parsing: [DATA/arts/long.art]",
                           "Entering playListMode", "Parsing: [DATA/search/search_0.art]",
                           "Parsing: [DATA/arts/other.art]", "Parsing: [DATA/search/search_0.art]",
                           "PIX: DATA/panels/endcover.jpg "}};

const Session MOUSE = {"mouse",
                       mouseSession,
                       {"Parsing: [DATA/arts/other.art]", "Poped with scroll 0 0 ",
                        "Registering as used: [ART:DATA/arts/long.art:ALT:the long one]",
                        "Parsing: [DATA/arts/long.art]", "Poped with scroll 0 0 ",
                        "Registering as used: [MSX:+SILENCE]", "Registering as used: [EXE:SUPERUNKNOWN]",
                        "Registering as used: [EXE:GREATEST_TEXT_ON_THE_WORLD]", "Execute: [doc.txt]",
                        "PIX: DATA/pix/picture.png ", "Parsing: [DATA/arts/help.art]",
                        "Parsing: [DATA/arts/mmenu.art]", "Parsing: [DATA/arts/index.art]",
                        "Entering playListMode", "Registering as used: [PAN:2]", "PIX: DATA/panels/endcover.jpg "}};

struct SessionRun {
    const Session& session;
    int depth;
    Program program;
    bool packed;  // the magazine in data.rs: every file the reader reads is a temporary copy
};

const char* maskLine(int depth) {
    return depth == 32 ? "SDL_Masks: FF0000 FF00 FF   " : depth == 16 ? "SDL_Masks: F800 7E0 1F   " : "SDL_Masks: 7C00 3E0 1F   ";
}

// Whether `wanted` appears in `lines` in this order (other lines between them).
::testing::AssertionResult inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& w : wanted) {
        while (at < lines.size() && lines[at] != w) ++at;
        if (at == lines.size()) return ::testing::AssertionFailure() << "missing, or out of order: [" << w << "]";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

void runSession(const SessionRun& run) {
    SCOPED_TRACE(std::string(run.session.what) + " at " + std::to_string(run.depth) + " bits" +
                 (run.program == Program::SHOT_TOOL ? " by the shot tool" : "") + (run.packed ? ", packed" : ""));
    TestDir dir;
    writeFixtureMagazine();
    prepareRunFolder();
    if (run.packed) packFixtureMagazine();
    RunOptions options;
    options.program = run.program;
    std::string script = run.session.script();
    if (run.program == Program::READER) {
        script = acceptForm() + script;
        if (run.depth != 32) writeSettings(run.depth);
    } else {
        options.depth = run.depth;
    }

    RunResult result = runProgram(script, options);
    EXPECT_EQ(sanitizerReport(result.output), "");
    ASSERT_EQ(result.status, 0) << result.output;

    std::vector<std::string> log = logMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "App finished normaly !");
    EXPECT_TRUE(logContains("Debug allocator: 0 block(s) still allocated"));
    for (const std::string& line : log) EXPECT_EQ(line.find("STILL ALLOCATED"), std::string::npos) << line;
    EXPECT_EQ(leftTemporaryFiles(), std::vector<std::string>{});
    EXPECT_TRUE(logContains(maskLine(run.depth)));
    EXPECT_TRUE(inOrder(log, run.session.log));
    // The closing cover ran to its end before the engine stopped.
    EXPECT_TRUE(inOrder(log, {"Destroying EndCover", "Kill video BEG"}));
    if (run.packed) {
        EXPECT_FALSE(fileExists("index.art"));
        EXPECT_TRUE(hasLineStarting(log, "LOG: Adding: [DATA/arts/index.art]"));
    }
    if (run.program == Program::SHOT_TOOL) {
        EXPECT_TRUE(fileExists("shots/cover.png"));
    }

    if (&run.session == &KEYBOARD) {
        // long.art without its tags, and the results of the search for "ann".
        EXPECT_EQ(readFile("fil_0.txt").rfind("Long\nline 0\nline 1\n", 0), 0u) << readFile("fil_0.txt");
        EXPECT_NE(readFile("search_0.art").find("Found: <#LINK:ART:DATA/arts/other.art#>"), std::string::npos);
    } else {
        // The opener runs on its own; it has long finished when the closing cover ends, all the same.
        for (int i = 0; i < 100 && !fileExists("opened.txt"); ++i) usleep(20000);
        EXPECT_EQ(readFile("opened.txt"), "doc.txt\n");
    }
}

}  // namespace

// Each session at every depth, through both programs, loose and packed.
TEST(Session, ByKeyboardToTheClosingCover) {
    for (const SessionRun& run : {SessionRun{KEYBOARD, 32, Program::READER, true}, SessionRun{KEYBOARD, 16, Program::READER, false},
                           SessionRun{KEYBOARD, 15, Program::SHOT_TOOL, false}})
        runSession(run);
}

TEST(Session, ByMouseToTheClosingCover) {
    for (const SessionRun& run : {SessionRun{MOUSE, 32, Program::SHOT_TOOL, false}, SessionRun{MOUSE, 16, Program::READER, true},
                           SessionRun{MOUSE, 15, Program::READER, false}})
        runSession(run);
}
