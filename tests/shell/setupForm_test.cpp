/*
 * Checks the logic of the setup form without a window. Some tests build a SetupForm on theSetup,
 * set controls by number, send commands and look at the settings. Others install a runner and call
 * runSetup, which hands its form to that runner and adds the file reading, the clamping, the
 * saving and the process exit around it. The runner and theSetup are shared by the whole program,
 * so the runner is taken out after each test.
 */
#include <cstring>

#include "ShellFixture.h"
#include "shell/SetupForm.h"

namespace {

class SetupFormTest : public ShellTest {
protected:
    // A runner left installed would still script the form of a later test.
    void TearDown() override {
        setSetupFormRunner(nullptr);
        ShellTest::TearDown();
    }
};

// Stands in for the file chooser: a path is a pick, while the empty string from cancelChooser
// means nothing was picked.
std::string pickSong(const std::string&) { return "/music/picked.xm"; }
std::string cancelChooser(const std::string&) { return ""; }

}  // namespace

TEST_F(SetupFormTest, ControlsStartFromTheSettings) {
    theSetup.msxQuality = 2;
    theSetup.player = 0;
    theSetup.useMmx = 0;
    theSetup.mouseSleepDelay = 300;
    std::strcpy(theSetup.externalMsxFile, "tune.xm");
    // The depth is passed apart from the settings: 16 checks radio 124 and leaves 125 off.
    SetupForm form(theSetup, 16);
    EXPECT_TRUE(form.isChecked(124));
    EXPECT_FALSE(form.isChecked(125));
    EXPECT_TRUE(form.isChecked(121));
    EXPECT_TRUE(form.isChecked(127));
    EXPECT_FALSE(form.isChecked(128));
    EXPECT_FALSE(form.isChecked(104));
    EXPECT_TRUE(form.isChecked(103));
    EXPECT_EQ(form.text(110), "300");
    EXPECT_EQ(form.text(112), "2000");
    EXPECT_EQ(form.text(1001), "tune.xm");
}

TEST_F(SetupFormTest, OkReadsEveryControlBack) {
    SetupForm form(theSetup, 32);
    form.setChecked(123, true);  // 15 bits
    form.setChecked(126, true);  // poor
    form.setChecked(127, true);  // the other player
    form.setChecked(106, false); // windowed
    form.setChecked(666, true);
    form.setText(115, "12");
    form.setText(1001, "/x/y.xm");
    form.command(SETUP_OK);
    EXPECT_TRUE(form.ended);
    EXPECT_EQ(form.setupOk, 1);
    EXPECT_EQ(form.setupQuit, 0);
    // The chosen depth lands in the form, while the other values go to theSetup.
    EXPECT_EQ(form.dialogBitsPerPixel, 15);
    // Radios of one group exclude each other, so checking 123 must leave 125 off.
    EXPECT_FALSE(form.isChecked(125));
    EXPECT_EQ(theSetup.msxQuality, 3);
    EXPECT_EQ(theSetup.player, 0);
    EXPECT_EQ(theSetup.fullScreen, 0);
    EXPECT_EQ(theSetup.oneColumn, 1);
    EXPECT_EQ(theSetup.startTune, 12);
    EXPECT_STREQ(theSetup.externalMsxFile, "/x/y.xm");
}

TEST_F(SetupFormTest, TextThatIsNoNumberShowsTheOldValueAgain) {
    SetupForm form(theSetup, 32);
    // A trailing letter, nothing at all, a minus sign, one more than the largest 32-bit int and a
    // number far too long: each must leave 2000 both in the setting and in the field.
    const char* bad[] = {"12a", "", "-5", "2147483648", "99999999999"};
    for (const char* text : bad) {
        form.setText(110, text);
        form.command(SETUP_SAVE);
        EXPECT_EQ(theSetup.mouseSleepDelay, 2000) << text;
        EXPECT_EQ(form.text(110), "2000") << text;
    }
    // Blanks around the number are accepted, and the largest int passes unchanged, because the
    // form itself does not clamp; that shows only through runSetup.
    form.setText(110, " 2147483647 ");
    form.command(SETUP_SAVE);
    EXPECT_EQ(theSetup.mouseSleepDelay, 2147483647);
}

TEST_F(SetupFormTest, WithoutADepthRadioTheDepthStays) {
    SetupForm form(theSetup, 24);
    // No radio stands for 24, so OK has no choice to read and must keep the depth given to the
    // constructor.
    EXPECT_FALSE(form.isChecked(123) || form.isChecked(124) || form.isChecked(125));
    form.command(SETUP_OK);
    EXPECT_EQ(form.dialogBitsPerPixel, 24);
}

TEST_F(SetupFormTest, OtherCommandsAreIgnored) {
    SetupForm form(theSetup, 32);
    form.setText(112, "555");
    // The form acts on neither number, so the typed 555 must not reach the settings either.
    form.command(113);
    form.command(1);
    EXPECT_FALSE(form.ended);
    EXPECT_EQ(theSetup.scrollFadeTime, 2000);
}

TEST_F(SetupFormTest, ResetHistoryDeletesTheLinksHistoryOnly) {
    writeFile("history.tmp", "ART:x");
    SetupForm form(theSetup, 32);
    form.command(SETUP_RESET_HISTORY);
    EXPECT_FALSE(fileExists("history.tmp"));
    form.command(SETUP_RESET_HISTORY);  // already gone: nothing happens
    EXPECT_FALSE(form.ended);
    EXPECT_TRUE(fileExists("data.rs"));
}

TEST_F(SetupFormTest, TimesAreClampedAfterOk) {
    struct Case {
        const char* typed;
        int result;
    } cases[] = {{"50", 100}, {"20000", 10000}, {"100", 100}, {"10000", 10000}, {"0", 100}};
    for (const Case& c : cases) {
        // A static can be used in the lambda without a capture, which is how each pass hands over
        // its text.
        static const char* typed;
        typed = c.typed;
        setSetupDefaults(theSetup);
        setSetupFormRunner([](SetupForm& form) {
            form.setText(112, typed);
            form.setText(110, typed);
            form.command(SETUP_OK);
        });
        int bpp = theSetup.bitsPerPixel;
        runSetup(bpp);
        // The range is 100 to 10000, ends included: 50 rises to 100 and 20000 falls to 10000,
        // while 100 and 10000 stay.
        EXPECT_EQ(theSetup.scrollFadeTime, c.result) << c.typed;
        EXPECT_EQ(theSetup.mouseSleepDelay, c.result) << c.typed;
    }
    // OK without Save changes the settings in memory but writes no file.
    EXPECT_FALSE(fileExists("setup.cfg"));
}

TEST_F(SetupFormTest, SaveThenOkWritesTheValuesShownAtOk) {
    setSetupFormRunner([](SetupForm& form) {
        form.setText(115, "5");
        // The file must end up with what the form holds at OK: tune 6, not the 5 shown at Save.
        form.command(SETUP_SAVE);
        form.setText(115, "6");
        form.setChecked(124, true);
        form.command(SETUP_OK);
    });
    runSetup(theSetup.bitsPerPixel);
    EXPECT_EQ(theSetup.bitsPerPixel, 16);
    // With the defaults back in memory, 6 and 16 can come only from the file.
    setSetupDefaults(theSetup);
    orFatal(readSetupFile());
    EXPECT_EQ(theSetup.startTune, 6);
    EXPECT_EQ(theSetup.bitsPerPixel, 16);
}

TEST_F(SetupFormTest, SettingsFileIsReadBeforeTheFormOpens) {
    theSetup.msxQuality = 2;
    orFatal(writeSetupFile());
    // Forget the 2 in memory, so that radio 121 is checked only if runSetup reads the file first.
    setSetupDefaults(theSetup);
    static int qualityShown;
    setSetupFormRunner([](SetupForm& form) {
        qualityShown = form.isChecked(121) ? 2 : 0;
        form.command(SETUP_OK);
    });
    runSetup(theSetup.bitsPerPixel);
    EXPECT_EQ(qualityShown, 2);
}

TEST_F(SetupFormTest, SaveThenCancelWritesAndEndsTheProcessWith666) {
    setSetupFormRunner([](SetupForm& form) {
        form.command(SETUP_SAVE);
        form.setText(115, "8");
        form.command(SETUP_CANCEL);
    });
    // A parent sees the low 8 bits of the status 666.
    EXPECT_EXIT(runSetup(theSetup.bitsPerPixel), ::testing::ExitedWithCode(666 & 0xff), "");
    // EXPECT_EXIT runs the form in a child process, so its changes to theSetup never arrive here
    // and only the file carries the 8 over.
    setSetupDefaults(theSetup);
    orFatal(readSetupFile());
    EXPECT_EQ(theSetup.startTune, 8);
}

TEST_F(SetupFormTest, CloseBoxCancelsWithoutSaving) {
    setSetupFormRunner([](SetupForm& form) { form.closeRequest(); });
    // 666 is 2 * 256 + 154, so the parent sees 154.
    EXPECT_EXIT(runSetup(theSetup.bitsPerPixel), ::testing::ExitedWithCode(154), "");
    EXPECT_FALSE(fileExists("setup.cfg"));
}

TEST_F(SetupFormTest, BrowseThenCancelKeepsTheChosenFile) {
    setSetupFormRunner([](SetupForm& form) {
        form.chooseFile = pickSong;
        form.command(SETUP_SAVE);
        form.command(SETUP_BROWSE);
        form.command(SETUP_CANCEL);
    });
    EXPECT_EXIT(runSetup(theSetup.bitsPerPixel), ::testing::ExitedWithCode(154), "");
    setSetupDefaults(theSetup);
    orFatal(readSetupFile());
    EXPECT_STREQ(theSetup.externalMsxFile, "/music/picked.xm");
}

TEST_F(SetupFormTest, BrowseCancelledShowsTheFileAgain) {
    std::strcpy(theSetup.externalMsxFile, "old.xm");
    SetupForm form(theSetup, 32);
    form.chooseFile = cancelChooser;
    // Typed text that no command has read is dropped: a cancelled choice shows the setting again.
    form.setText(1001, "typed but not taken");
    form.command(SETUP_BROWSE);
    EXPECT_EQ(form.text(1001), "old.xm");
    EXPECT_STREQ(theSetup.externalMsxFile, "old.xm");
}
