// The music controller over a back-end that records what it is asked.
#include <functional>
#include <string>
#include <vector>

#include "base/debug.h"
#include "input/SetupSettings.h"
#include "music/Music.h"
#include "music/musicController.h"
#include "musicFixture.h"
#include "support/errorText.h"
#include "support/literal.h"

namespace {

// Replaces the sound output with functions that write each request into `calls`, so a test can
// compare exactly what the controller asked for and in which order. No file is opened and no audio
// thread runs, which leaves the end of a tune for the test to decide.
class Controller : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        fake.start = [this] {
            calls.push_back("start");
            return Status();
        };
        fake.play = [this](const char* name, int external) {
            calls.push_back("play " + std::string(name) + (external ? " external" : ""));
            return Status();
        };
        fake.pause = [this] { calls.push_back("pause"); };
        fake.resume = [this] { calls.push_back("resume"); };
        // Polling is not recorded, since every tick may ask. The answer is whatever the test last
        // put into finishedReport.
        fake.finished = [this] { return finishedReport; };
        fake.shutDown = [this] { calls.push_back("shutDown"); };
        // Comes after MusicTest::SetUp(), which leaves the tests without a back-end of their own.
        // The controller is given a pointer, so `fake` is a member and still exists when TearDown
        // runs.
        setMusicBackEndForTests(&fake);
        writeModuleList("3", {"DATA/msx/a.mod", "DATA/msx/b.xm", "DATA/msx/c.s3m"});
    }

    // Starts the controller and forgets the start call.
    void start() {
        EXPECT_EQ(messageOf(Music::start()), "");
        calls.clear();
    }

    MusicBackEnd fake;
    std::vector<std::string> calls;
    int finishedReport = 0;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(Controller, StartReadsTheListAndStopFreesItAndShutsTheBackEndDown) {
    // Three oddities in one list: a hexadecimal count with a CRLF end, a name followed by a tab
    // and a comment, and a last line without an end. The count must read as 3, and the first name
    // must stop at the tab.
    writeFile("msx.txt", "0x3\r\nDATA/msx/a.mod\tcomment\nDATA/msx/b.xm\nDATA/msx/c.s3m");
    theSetup.startTune = 2;
    EXPECT_EQ(messageOf(Music::start()), "");
    EXPECT_EQ(calls, Calls{"start"});
    EXPECT_TRUE(logContains("Defaults MSXNUms [3]"));
    // A reference and not a copy: the checks after stop() read the new values through it.
    const MusicState& state = musicState();
    EXPECT_EQ(state.musicActive, 1);
    EXPECT_EQ(state.currentTune, 2);
    ASSERT_EQ(state.tuneNames.size(), 3u);
    EXPECT_STREQ(state.tuneNames[0].data(), "DATA/msx/a.mod");
    EXPECT_STREQ(state.tuneNames[2].data(), "DATA/msx/c.s3m") << "the last line needs no line end";

    Music::stop();
    EXPECT_EQ(calls, (Calls{"start", "shutDown"}));
    EXPECT_EQ(state.musicActive, 0);
    EXPECT_TRUE(state.tuneNames.empty());
    // With the controller stopped, a choice is no error but does not reach the back-end either,
    // and a second stop does not shut it down again.
    EXPECT_EQ(messageOf(Music::select(1)), "");
    Music::stop();
    EXPECT_EQ(calls.size(), 2u) << "nothing more after the stop";
}

TEST_F(Controller, TunesChosenByNumberWrapAroundTheList) {
    struct Case {
        const char* what;
        int startTune;
        std::function<void()> steps;
        Calls played;
    };
    const std::string a = "play DATA/msx/a.mod", b = "play DATA/msx/b.xm", c = "play DATA/msx/c.s3m";
    // C++ remainders keep the sign of the left side: 7 % 3 is 1, while -4 % 3 is -1, whose size 1
    // picks b.xm.
    const Case cases[] = {
        {"select 7 takes the remainder 1", 0, [] { EXPECT_EQ(messageOf(Music::select(7)), ""); }, {b}},
        {"select -4 takes the remainder's size 1", 0, [] { EXPECT_EQ(messageOf(Music::select(-4)), ""); }, {b}},
        {"select 3 is tune 0", 0, [] { EXPECT_EQ(messageOf(Music::select(3)), ""); }, {a}},
        {"next after the last is the first",
         0,
         [] {
             EXPECT_EQ(messageOf(Music::select(2)), "");
             EXPECT_EQ(messageOf(Music::next()), "");
         },
         {c, a}},
        {"previous before the first is the last",
         0,
         [] {
             EXPECT_EQ(messageOf(Music::select(0)), "");
             EXPECT_EQ(messageOf(Music::previous()), "");
         },
         {a, c}},
        {"next and previous walk the list",
         0,
         [] {
             // Nothing has played yet, so the walk counts from startTune 0: next gives 1, then 2,
             // and previous goes back to 1.
             EXPECT_EQ(messageOf(Music::next()), "");
             EXPECT_EQ(messageOf(Music::next()), "");
             EXPECT_EQ(messageOf(Music::previous()), "");
         },
         {b, c, b}},
        {"next from a startTune past the end is the first", 7, [] { EXPECT_EQ(messageOf(Music::next()), ""); }, {a}},
        {"previous from a startTune past the end is the last",
         7,
         [] { EXPECT_EQ(messageOf(Music::previous()), ""); },
         {c}},
        {"next from a negative startTune is the first", -4, [] { EXPECT_EQ(messageOf(Music::next()), ""); }, {a}},
        {"previous from a negative startTune is the last",
         -4,
         [] { EXPECT_EQ(messageOf(Music::previous()), ""); },
         {c}},
    };
    // Inside this loop `c` is the case and hides the string `c` used in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before start(), which takes it over as the current tune. A number outside the list
        // is not reduced by the remainder: from 7 that would make next 8 % 3 = 2, yet tune 0 is
        // expected.
        theSetup.startTune = c.startTune;
        start();
        c.steps();
        EXPECT_EQ(calls, c.played);
        // Stopping lets the next case start with nothing playing and with its own startTune. The
        // shutDown recorded here is cleared by start().
        Music::stop();
    }
}

TEST_F(Controller, TheSameFileIsNotRestartedButLeavesPlayListMode) {
    start();
    EXPECT_EQ(messageOf(Music::play("+PLIST", 0)), "");
    EXPECT_EQ(calls, Calls{"play DATA/msx/a.mod"});
    EXPECT_EQ(musicState().playListMode, 1);

    // Case and the kind of slash differ, yet it counts as the tune already playing. The request
    // still ends play-list mode, as any play by name does.
    EXPECT_EQ(messageOf(Music::play("data\\MSX\\A.MOD", 0)), "");
    EXPECT_EQ(calls.size(), 1u) << "the same file by another spelling";
    EXPECT_EQ(musicState().playListMode, 0);
    finishedReport = 1;
    EXPECT_EQ(messageOf(Music::tick()), "");
    EXPECT_EQ(calls.size(), 1u) << "normal mode does not move on";

    const std::vector<std::string> log = logMessages();
    // The order shows how +PLIST works: it plays tune 0 by its name, which sets normal mode, and
    // enters play-list mode only afterwards. The other way round, that inner play would switch the
    // mode off again.
    const std::vector<std::string> expected = {
        "Wanna play: [+PLIST]",  "Wanna play: [DATA/msx/a.mod]",   "Normal mode",
        "Entering playListMode", "Wanna play: [data\\MSX\\A.MOD]", "Normal mode"};
    // Must stop the test when the log is too short, because the line below steps back that many
    // entries from the end.
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - long(expected.size()), log.end()), expected);
}

TEST_F(Controller, PlayListModeMovesOnAtEachFinishedReport) {
    start();
    EXPECT_EQ(messageOf(Music::select(0)), "");
    EXPECT_EQ(messageOf(Music::play("+PLIST", 0)), "");
    EXPECT_EQ(calls, Calls{"play DATA/msx/a.mod"}) << "tune 0 already plays: only the mode changes";
    EXPECT_TRUE(logContains("Entering playListMode"));

    EXPECT_EQ(messageOf(Music::tick()), "");
    EXPECT_EQ(calls.size(), 1u);
    // Each round reports the end once and then withdraws it. The tick with 1 moves on by one tune,
    // the tick with 0 adds no call, and three rounds lead through 1 and 2 back to 0.
    for (int i = 0; i < 3; ++i) {
        finishedReport = 1;
        EXPECT_EQ(messageOf(Music::tick()), "");
        finishedReport = 0;
        EXPECT_EQ(messageOf(Music::tick()), "");
        EXPECT_EQ(musicState().playListMode, 1);
    }
    EXPECT_EQ(calls,
              (Calls{"play DATA/msx/a.mod", "play DATA/msx/b.xm", "play DATA/msx/c.s3m", "play DATA/msx/a.mod"}));
    int advances = 0;
    for (const std::string& line : logMessages()) advances += line == "PLAYLIST_MODE:Next msx";
    EXPECT_EQ(advances, 3);

    // From tune 0 this plays b.xm and leaves the mode, so the finished report that follows must
    // not bring c.s3m.
    EXPECT_EQ(messageOf(Music::next()), "");
    finishedReport = 1;
    EXPECT_EQ(messageOf(Music::tick()), "");
    EXPECT_EQ(calls.back(), "play DATA/msx/b.xm") << "a choice of the reader ends play-list mode";
}

TEST_F(Controller, SilenceExternalFilesAndPauseGoToTheBackEnd) {
    start();
    EXPECT_EQ(messageOf(Music::play("+SILENCE", 0)), "");
    EXPECT_EQ(messageOf(Music::play("/home/reader/tune.xm", 1)), "");
    Music::togglePause();
    // Chosen while paused. Because the flag stays 1, the next toggle sends "resume" and not a
    // second "pause".
    EXPECT_EQ(messageOf(Music::select(1)), "");
    EXPECT_EQ(musicState().paused, 1) << "a tune change leaves the pause flag";
    Music::togglePause();
    EXPECT_EQ(calls,
              (Calls{"play +SILENCE", "play /home/reader/tune.xm external", "pause", "play DATA/msx/b.xm", "resume"}));
    EXPECT_EQ(messageOf(Music::play(std::string(2000, 'x').c_str(), 1)), "");
    // The fixed text has 14 characters, so the recorded call is 14 + 1023 = 1037 long; the other
    // 977 characters of the name are dropped.
    EXPECT_EQ(calls.back().size(), std::string("play  external").size() + 1023) << "names keep 1023 characters";
}

TEST_F(Controller, WithTheMusicSwitchOffNothingHappensAtAll) {
    theSetup.msxOn = 0;
    // Reading this list would fail with "Internal error !", so a start without a message shows
    // that the switch is looked at first.
    writeFile("msx.txt", "not even a number");
    EXPECT_EQ(messageOf(Music::start()), "");
    EXPECT_EQ(messageOf(Music::select(1)), "");
    EXPECT_EQ(messageOf(Music::next()), "");
    EXPECT_EQ(messageOf(Music::previous()), "");
    EXPECT_EQ(messageOf(Music::play("+PLIST", 0)), "");
    Music::togglePause();
    EXPECT_EQ(messageOf(Music::tick()), "");
    Music::stop();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(musicState().musicActive, 0);
    // Passes with no log file or with an empty one; the && keeps logMessages() from being asked
    // about a file that does not exist.
    EXPECT_FALSE(fileExists("debug.log") && !logMessages().empty());
}

TEST_F(Controller, BrokenListsStopTheProgram) {
    struct Case {
        const char* what;
        const char* list;  // null: no list file
        const char* message;
    };
    // The count is checked before the names are read: 1025 with a single name gives the range
    // error and not the one for a name missing.
    const Case cases[] = {
        {"no list", nullptr, "Cannot open modules list !"},
        {"empty list", "", "Internal error !"},
        {"no number", "three\na\n", "Internal error !"},
        {"no tunes", "0\n", "MSX range error !"},
        {"negative count", "-2\na\nb\n", "MSX range error !"},
        {"too many tunes", "1025\na\n", "MSX range error !"},
        {"a name missing", "3\na\nb\n", "Internal error !"},
        {"the play list as a tune", "2\na\n+PLIST\n", "Modules list holds +PLIST as a tune !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already written a good list, so the null case has to delete it. A file that is
        // absent and one that is empty give different messages.
        if (c.list)
            writeFile("msx.txt", c.list);
        else
            std::remove("msx.txt");
        EXPECT_EQ(messageOf(Music::start()), c.message);
        // No stop() comes between the cases, so a failed start has to clean up after itself, even
        // when some names were read before the error.
        EXPECT_TRUE(musicState().tuneNames.empty()) << "a failed start holds nothing";
        EXPECT_EQ(musicState().musicActive, 0);
    }
}
