/*
 * Settings are written to setup.cfg as a fixed-size binary record and read back, with single
 * fields altered in between to test range checks, short files and name termination. The tests work
 * on the global theSetup, which readSetupFile changes only where the file supplies valid data. The
 * last test kills a child process in the middle of a save to check that the old file survives and
 * that the leftover is cleared at the next start.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "ShellFixture.h"
#include "resfs/ReplacingFile.h"

using SetupFileTest = ShellTest;

namespace {
// A settings record with one 32-bit field (by byte offset) changed.
std::string recordWith(int offset, uint32_t value, size_t length = SETUP_FILE_BYTES) {
    // This overwrites both theSetup and setup.cfg, so a caller has to put its own settings in
    // place after the call, not before.
    theSetup = SetupSettings{};
    EXPECT_TRUE(writeSetupFile().ok());
    std::string bytes = readFile("setup.cfg");
    for (int b = 0; b < 4; ++b) bytes[size_t(offset + b)] = char((value >> (8 * b)) & 0xff);
    return bytes.substr(0, length);
}
}  // namespace

TEST_F(SetupFileTest, WrittenRecordReadsBackTheSame) {
    theSetup.useSimd = 0;
    theSetup.mouseSleepDelay = 150;
    theSetup.scrollFadeTime = 9999;
    theSetup.msxQuality = 3;
    theSetup.startTune = -7;
    theSetup.bitsPerPixel = 16;
    theSetup.player = 0;
    std::strcpy(theSetup.externalMsxFile, "/music/song.xm");
    ASSERT_TRUE(writeSetupFile().ok());
    std::string bytes = readFile("setup.cfg");
    ASSERT_EQ(bytes.size(), size_t(SETUP_FILE_BYTES));
    EXPECT_EQ(bytes.substr(12, 4), std::string("\x96\0\0\0", 4));  // mouseSleepDelay, little-endian
    // The name field starts at byte 60; 14 characters and the terminator end at 75, and from there
    // on the record must be zero.
    EXPECT_EQ(bytes.substr(60, 15), std::string("/music/song.xm\0", 15));
    EXPECT_EQ(bytes.find_first_not_of('\0', 75), std::string::npos);

    SetupSettings written = theSetup;
    // Going back to the defaults first means that equal settings afterwards can only have come
    // from the file.
    setSetupDefaults(theSetup);
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(std::memcmp(&theSetup, &written, sizeof written), 0);
}

TEST_F(SetupFileTest, NoFileKeepsTheValues) {
    theSetup.startTune = 4;
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(theSetup.startTune, 4);
    EXPECT_FALSE(fileExists("setup.cfg"));
}

TEST_F(SetupFileTest, ValuesOutOfRangeAreAnErrorThatKeepsTheSettings) {
    struct Case {
        const char* what;
        int offset;
        uint32_t value;
    } cases[] = {{"useSimd 2", 0, 2},          {"fullScreen -1", 8, 0xffffffff},
                 {"mouseSleepDelay 0", 12, 0}, {"scrollFadeTime 20000", 16, 20000},
                 {"msxQuality 4", 28, 4},      {"msxOn 2", 32, 2},
                 {"oneColumn 5", 48, 5},       {"bitsPerPixel 24", 52, 24}};
    for (const Case& c : cases) {
        writeFile("setup.cfg", recordWith(c.offset, c.value));
        SCOPED_TRACE(c.what);
        setSetupDefaults(theSetup);
        // This marker shows that a refused record left the settings alone; it is set after
        // recordWith, which would have wiped it.
        theSetup.startTune = 3;
        Status status = readSetupFile();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().message, "\n SetupFile fucked !");
        EXPECT_EQ(theSetup.startTune, 3);
        EXPECT_EQ(theSetup.useSimd, 1);
        EXPECT_TRUE(fileExists("setup.cfg"));
    }
}

TEST_F(SetupFileTest, EdgeValuesAreAcceptedAndAnyPlayerButZeroIsOne) {
    writeFile("setup.cfg", recordWith(56, 5));
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(theSetup.player, 1);
    std::string bytes = recordWith(12, 1);                                  // mouseSleepDelay 1
    // recordWith alters one field only, so the second is patched by hand: 0x2710, low byte first,
    // is 10000, the upper edge tested here.
    for (int b = 0; b < 4; ++b) bytes[size_t(16 + b)] = "\x10\x27\0\0"[b];  // scrollFadeTime 10000
    writeFile("setup.cfg", bytes);
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(theSetup.mouseSleepDelay, 1);
    EXPECT_EQ(theSetup.scrollFadeTime, 10000);
}

TEST_F(SetupFileTest, AShortFileChangesOnlyTheFieldsItHolds) {
    // Six bytes hold the 4 bytes of useSimd and 2 of useMmx. A field that is cut off counts as
    // absent, so useMmx keeps its default of 1.
    writeFile("setup.cfg", recordWith(0, 0, 6));  // useSimd 0 and half of useMmx
    setSetupDefaults(theSetup);
    theSetup.startTune = 9;
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(theSetup.useSimd, 0);
    EXPECT_EQ(theSetup.useMmx, 1);
    EXPECT_EQ(theSetup.startTune, 9);
}

TEST_F(SetupFileTest, AFullNameFieldStaysTerminated) {
    std::string bytes = recordWith(0, 1);
    // The name is filled to the end of the record with no terminator, so reading must put one in
    // the last of the field's 1024 bytes, leaving 1023 characters.
    for (size_t i = 60; i < bytes.size(); ++i) bytes[i] = 'a';
    writeFile("setup.cfg", bytes);
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(std::strlen(theSetup.externalMsxFile), 1023u);
}

// A run killed after the new settings are written but before they are renamed into place leaves
// the old file whole; the half-made replacement it left is removed by the next start, and only
// that: a live run's, or a file merely named like one, stays.
TEST_F(SetupFileTest, ASaveKilledBeforeTheRenameKeepsTheOldFileAndTheNextStartClearsWhatItLeft) {
    theSetup.mouseSleepDelay = 150;
    ASSERT_TRUE(writeSetupFile().ok());
    const std::string old = readFile("setup.cfg");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no clean-up code runs and the finished replacement stays
        // behind under its temporary name.
        setReplacingFileBeforeRenameHook([] { kill(getpid(), SIGKILL); });
        theSetup.mouseSleepDelay = 999;
        (void)writeSetupFile();
        // Reached only if the hook did not fire. _exit keeps the child from running on into the
        // parent's tests, and the signal check below then fails.
        _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its process number no longer belongs to a process when the
    // leftover is judged.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(readFile("setup.cfg"), old);
    const std::string left = "setup.cfg.part" + std::to_string(child) + "_0";
    ASSERT_TRUE(fileExists(left));
    // The parent of the test process is still running, so its number gives a replacement file that
    // must not be removed.
    const std::string live = "setup.cfg.part" + std::to_string(getppid()) + "_0";
    writeFile(live, "a live run's");
    writeFile("notes.part" + std::to_string(child) + "_x", "someone else's");

    // A reset followed by a read plays the part of the next start. The delay must be 150 from the
    // old file, not the 999 of the killed save.
    ResourceFile::resetForTests();
    setSetupDefaults(theSetup);
    ASSERT_TRUE(readSetupFile().ok());
    EXPECT_EQ(theSetup.mouseSleepDelay, 150);
    EXPECT_FALSE(fileExists(left));
    EXPECT_TRUE(fileExists(live));
    EXPECT_TRUE(fileExists("notes.part" + std::to_string(child) + "_x"));
}
