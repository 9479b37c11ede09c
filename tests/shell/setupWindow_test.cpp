// The setup form in its window, driven headless by injected mouse and key events.
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "ShellFixture.h"
#include "shell/FileChooser.h"
#include "shell/SetupForm.h"
#include "shell/formWindow.h"

namespace {

// Feeds a script of input events to the real form window and keeps the form afterwards for the
// checks. The fixture owns the form, so the reference from run() holds only until the next run()
// replaces it.
class SetupWindowTest : public ShellTest {
protected:
    // Runs the form to its end with the scripted events.
    SetupForm& run(const std::string& script, int bpp = 32) {
        // The script has to be in place before the window opens, and it must end the form itself,
        // by OK, Escape or quit.
        EXPECT_TRUE(setInputScript(script));
        form = std::make_unique<SetupForm>(theSetup, bpp);
        EXPECT_TRUE(runSetupWindow(*form).ok());
        return *form;
    }
    std::unique_ptr<SetupForm> form;
};

// A left click in the middle of a control.
std::string click(int id) {
    // The middle is the corner plus half the size: x 10 and width 40 give 30. Press and release
    // share the point, because a release elsewhere would not count as a click.
    FormRect r = setupControlPixels(id);
    std::string at = std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2) + "\n";
    return "press 1 " + at + "release 1 " + at;
}

// Each name becomes a line of its own, so tab and space give "key down tab" and then "key down
// space".
std::string keys(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("key down ") + n + "\n";
    return s;
}

}  // namespace

TEST_F(SetupWindowTest, MouseTogglesBoxesPicksRadiosAndPressesOk) {
    SetupForm& f = run(click(106) + click(124) + click(126) + click(109) + click(SETUP_OK));
    EXPECT_TRUE(f.ended);
    EXPECT_EQ(f.setupOk, 1);
    EXPECT_EQ(theSetup.fullScreen, 0);
    EXPECT_EQ(f.dialogBitsPerPixel, 16);
    EXPECT_EQ(theSetup.msxQuality, 3);
    EXPECT_EQ(theSetup.msxOn, 0);
}

TEST_F(SetupWindowTest, APressReleasedElsewhereDoesNothing) {
    FormRect ok = setupControlPixels(SETUP_OK);
    // The press lies 5 pixels inside OK, the release at 2, 2 outside it. Since that must not end
    // the form, the Escape that follows does, and setupQuit shows it was the one.
    std::string pressOkReleaseOutside =
        "press 1 " + std::to_string(ok.x + 5) + " " + std::to_string(ok.y + 5) + "\nrelease 1 2 2\n";
    SetupForm& f = run(pressOkReleaseOutside + keys({"escape"}));
    EXPECT_EQ(f.setupOk, 0);
    EXPECT_EQ(f.setupQuit, 1);
}

TEST_F(SetupWindowTest, KeyboardMovesFocusActsAndEnterGivesOk) {
    // From OK: Tab to Save and press it with Space; Shift+Tab back to OK; Enter.
    SetupForm& f = run(keys({"tab", "space", "shift+tab", "return"}));
    EXPECT_EQ(f.saveRequested, 1);
    EXPECT_EQ(f.setupOk, 1);
}

TEST_F(SetupWindowTest, ArrowsMoveTheCheckInsideARadioGroup) {
    // The click gives the group the focus, then each Up moves the check one radio back: 125, 124,
    // 123. Return still means OK here.
    SetupForm& f = run(click(125) + keys({"up", "up", "return"}));
    EXPECT_EQ(f.dialogBitsPerPixel, 15);
    EXPECT_TRUE(f.isChecked(123));
    EXPECT_FALSE(f.isChecked(125));
}

TEST_F(SetupWindowTest, TypingEditsANumberField) {
    // The field goes from 2000 to empty with four Backspaces, then to 50; Home and Delete leave 0,
    // and 7 typed in front makes 70.
    SetupForm& f = run(click(112) + keys({"end", "backspace", "backspace", "backspace", "backspace", "5", "0", "home",
                                          "delete", "7", "return"}));
    EXPECT_EQ(f.text(112), "70");
    // 70 is below the 100 that runSetup would raise it to, but this path runs the window alone and
    // nothing clamps.
    EXPECT_EQ(theSetup.scrollFadeTime, 70);
}

TEST_F(SetupWindowTest, EscapeAndTheCloseBoxCancel) {
    // The value is read at once, since the second run below destroys this form.
    EXPECT_EQ(run(keys({"escape"})).setupQuit, 1);
    SetupForm& f = run("quit\n");
    EXPECT_EQ(f.setupQuit, 1);
    EXPECT_EQ(f.setupOk, 0);
}

TEST_F(SetupWindowTest, BrowsePicksAMusicFileWithTheKeyboard) {
    mkdir("songs", 0700);
    writeFile("songs/tune.XM", "x");
    writeFile("songs/notes.txt", "x");
    // The chooser starts here: "..", "songs" (no files of this folder are music).
    SetupForm& f = run(click(SETUP_BROWSE) + keys({"down", "return", "end", "return"}) + click(SETUP_OK));
    std::string picked = theSetup.externalMsxFile;
    // "/songs/tune.XM" has 14 characters; a shorter name would make the subtraction below wrap
    // round, so stop here.
    ASSERT_GE(picked.size(), 14u);
    EXPECT_EQ(picked.substr(picked.size() - 14), "/songs/tune.XM");
    EXPECT_EQ(picked[0], '/');
    EXPECT_EQ(f.text(1001), picked);
    EXPECT_EQ(f.setupOk, 1);
}

TEST_F(SetupWindowTest, BrowseCancelledKeepsTheName) {
    std::strcpy(theSetup.externalMsxFile, "old.xm");
    SetupForm& f = run(click(SETUP_BROWSE) + keys({"escape"}) + click(SETUP_OK));
    EXPECT_STREQ(theSetup.externalMsxFile, "old.xm");
    EXPECT_EQ(f.setupOk, 1);
}

TEST_F(SetupWindowTest, ClosingTheWindowDuringBrowseCancelsTheForm) {
    // A single quit event has to close both the chooser and the form below it.
    SetupForm& f = run(click(SETUP_BROWSE) + "quit\n");
    EXPECT_TRUE(f.ended);
    EXPECT_EQ(f.setupQuit, 1);
}

using FileChooserTest = ShellTest;

TEST_F(FileChooserTest, ListsFoldersThenMusicFilesAndHidesTheRest) {
    mkdir("Beta", 0700);
    mkdir("alpha", 0700);
    mkdir(".hidden", 0700);
    writeFile("b.xm", "");
    writeFile("A.Xm", "");
    writeFile("c.mod", "");
    writeFile("xm", "");
    FileChooser chooser("");
    std::vector<std::string> names;
    for (const ChooserEntry& e : chooser.entries()) names.push_back(e.name);
    // Folders and files are each sorted without regard to case. Names starting with a dot, other
    // extensions and a bare "xm" without a dot are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"..", "alpha", "Beta", "A.Xm", "b.xm"}));
}

TEST_F(FileChooserTest, StartsBesideTheCurrentFileAndGoesUpToWhereItCameFrom) {
    mkdir("one", 0700);
    mkdir("one/two", 0700);
    writeFile("one/two/song.xm", "");
    FileChooser chooser("one/two/song.xm");
    EXPECT_EQ(chooser.folder(), dir.path() + "/one/two");
    chooser.goUp();
    EXPECT_EQ(chooser.folder(), dir.path() + "/one");
    // Going up selects the folder just left, so activating it leads straight back.
    EXPECT_EQ(chooser.entries()[size_t(chooser.selected())].name, "two");
    // False means a folder was entered and nothing is chosen yet; only a file gives true and sets
    // chosen().
    EXPECT_FALSE(chooser.activate());
    chooser.jumpTo('S');
    ASSERT_TRUE(chooser.activate());
    EXPECT_EQ(chooser.chosen(), dir.path() + "/one/two/song.xm");
}
