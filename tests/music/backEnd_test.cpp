// Both player back-ends through the controller, sounding through SDL's dummy (or disk) audio driver.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/debug.h"
#include "base/newCount.h"
#include "input/SetupSettings.h"
#include "music/AudioDevice.h"
#include "music/Music.h"
#include "music/musicController.h"
#include "music/tuneLoad.h"
#include "musicFixture.h"
#include "support/errorText.h"
#include "support/literal.h"

namespace {

// Waits up to ten seconds for the audio thread to bring `done` about.
bool waitFor(const std::function<bool()>& done) {
    // Timed on the steady clock, so a change of the wall clock can neither shorten nor stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The condition is asked before the clock, so something already true returns at once and
        // is never lost to the deadline. Callers wrap the result in ASSERT_TRUE, which leaves the
        // test body on a timeout instead of checking a half-reached state.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be good after the variable changes. had_ keeps a variable that was unset apart
        // from one that was set to nothing.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // object; string literals do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Puts three real tunes behind the controller: number 0 is a.mod, 1 is b.xm and 2 is long.mod. The
// tests choose them by these numbers, so the order of the list matters.
class BackEnd : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        writeFile("a.mod", modBytes({}));
        writeFile("b.xm", xmBytes({}));
        // 64 rows of 31 ticks at 1/50 s last about 39.7 s, against 0.48 s for the default shape,
        // so this tune cannot end while a test is looking at it.
        writeFile("long.mod", modBytes({64, 31}));
        writeModuleList("3", {"DATA/msx/a.mod", "DATA/msx/b.xm", "DATA/msx/long.mod"});
    }
    // Has to come before Music::start(), which opens the device by these settings.
    void use(int player, int quality = 1) {
        theSetup.player = player;
        theSetup.msxQuality = quality;
    }
};

constexpr int PLAYERS[] = {PLAYER_FMOD, PLAYER_BASS};

}  // namespace

TEST_F(BackEnd, EachQualityOpensTheDeviceAtItsRateAndStopLeavesNothingBehind) {
    struct Case {
        const char* what;
        int player, quality, rate;
    };
    const Case cases[] = {
        {"FMOD best", PLAYER_FMOD, 1, 44100},   {"FMOD normal", PLAYER_FMOD, 2, 22050},
        {"FMOD poor", PLAYER_FMOD, 3, 11025},   {"BASS best", PLAYER_BASS, 1, 44100},
        {"BASS normal", PLAYER_BASS, 2, 22050}, {"BASS poor", PLAYER_BASS, 3, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(c.player, c.quality);
        testing::internal::CaptureStdout();
        // Stdout capture begins before this count and ends after the second one, so the blocks
        // gtest allocates for the capture do not upset the balance.
        const int blocksBefore = liveNewCount();
        EXPECT_EQ(messageOf(Music::start()), "");
        EXPECT_EQ(AudioDevice::status().rate, c.rate);
        EXPECT_EQ(messageOf(Music::select(0)), "");
        const AudioDevice::Status playing = AudioDevice::status();
        EXPECT_TRUE(playing.hasTune);
        EXPECT_TRUE(playing.playing);
        EXPECT_EQ(playing.volume, 1.0);
        Music::stop();
        EXPECT_FALSE(AudioDevice::status().open);
        EXPECT_EQ(liveNewCount(), blocksBefore) << "the list, the tune and the device are all freed";
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.player == PLAYER_BASS) {
            EXPECT_TRUE(logContains("Will initialise BASS"));
            EXPECT_EQ(out, "");
        } else {
            // The driver name is part of the expected text, so this case holds only under SDL's
            // dummy driver.
            EXPECT_EQ(out, "\n FMOD version 3.400000 [compiled witch version: 3.400000] \n\n\n DriverName = dummy ");
            EXPECT_TRUE(logContains("FMOD: DriverName = dummy "));
        }
        // Each case gets a fresh log. Otherwise the line written by the first BASS case would also
        // satisfy logContains in the two that follow.
        debugSetLogPath("");
        std::remove("debug.log");
        debugSetLogPath("debug.log");
    }
}

TEST_F(BackEnd, PauseSilencesTheTuneAndResumeStartsItOver) {
    for (int player : PLAYERS) {
        SCOPED_TRACE(player);
        use(player);
        EXPECT_EQ(messageOf(Music::start()), "");
        EXPECT_EQ(messageOf(Music::select(2)), "");
        // Playing past 0.3 s first is what gives the last check its meaning: after the resume, a
        // position below 0.3 can only come from a restart.
        ASSERT_TRUE(waitFor([] { return AudioDevice::status().positionSeconds > 0.3; }));
        Music::togglePause();
        const AudioDevice::Status paused = AudioDevice::status();
        EXPECT_FALSE(paused.playing);
        // A device still rendering would move on by about 0.1 s in this time, so an equal position
        // shows that it stands still.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(AudioDevice::status().positionSeconds, paused.positionSeconds) << "nothing is rendered";
        Music::togglePause();
        const AudioDevice::Status resumed = AudioDevice::status();
        EXPECT_TRUE(resumed.playing);
        EXPECT_LT(resumed.positionSeconds, 0.3);
        Music::stop();
    }
}

TEST_F(BackEnd, SilenceFreesTheTuneAndIsHarmlessBeforeAnyTune) {
    for (int player : PLAYERS) {
        SCOPED_TRACE(player);
        use(player);
        EXPECT_EQ(messageOf(Music::start()), "");
        EXPECT_EQ(messageOf(Music::play("+SILENCE", 0)), "");
        EXPECT_FALSE(AudioDevice::status().hasTune);
        EXPECT_EQ(messageOf(Music::select(1)), "");
        EXPECT_TRUE(AudioDevice::status().hasTune);
        EXPECT_EQ(messageOf(Music::play("+SILENCE", 0)), "");
        EXPECT_FALSE(AudioDevice::status().hasTune);
        // Silence drops only the tune. The device stays open, and the next select sounds without
        // another start.
        EXPECT_TRUE(AudioDevice::status().open);
        EXPECT_EQ(messageOf(Music::select(1)), "");
        EXPECT_TRUE(AudioDevice::status().hasTune);
        Music::stop();
    }
}

TEST_F(BackEnd, ThePlayListWalksOnWhenTheAudioThreadReportsTheEnd) {
    for (int player : PLAYERS) {
        SCOPED_TRACE(player);
        use(player);
        EXPECT_EQ(messageOf(Music::start()), "");
        EXPECT_EQ(messageOf(Music::play("+PLIST", 0)), "");
        EXPECT_EQ(musicState().currentTune, 0);
        // The audio thread only reports the end; it is tick() that moves the list on, so the wait
        // has to keep calling it. Tunes 0 and 1 last 0.48 s each, so number 2 is due after about a
        // second.
        ASSERT_TRUE(waitFor([] {
            EXPECT_EQ(messageOf(Music::tick()), "");
            return musicState().currentTune == 2;
        }));
        EXPECT_EQ(musicState().playListMode, 1);
        // long.mod has just begun and runs for some 40 s, so a 1 here could only be left over from
        // the tune before.
        EXPECT_EQ(AudioDevice::finished(), 0) << "a new tune starts unfinished";
        Music::stop();
    }
}

TEST_F(BackEnd, WhenTheDeviceDoesNotStartBassStaysSilentAndFmodStops) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Replaces the fixture's list with one tune that has no file, so any attempt to load it would
    // show up as an error message.
    writeModuleList("1", {"DATA/missing.xm"});
    use(PLAYER_BASS);
    EXPECT_EQ(messageOf(Music::start()), "");
    EXPECT_TRUE(logContains("Cannot init BASS"));
    // The controller counts as active although no device is open: BASS treats the failure as
    // silence, while FMOD below hands it back from start().
    EXPECT_EQ(musicState().musicActive, 1);
    EXPECT_EQ(messageOf(Music::play("+PLIST", 0)), "");  // the missing tune is not even looked for
    EXPECT_EQ(messageOf(Music::tick()), "");
    EXPECT_EQ(musicState().tuneFinished, 0);
    Music::togglePause();
    Music::togglePause();
    EXPECT_FALSE(AudioDevice::status().open);
    Music::stop();

    use(PLAYER_FMOD);
    EXPECT_EQ(messageOf(Music::start()), "Error initializing output device.");
}

TEST_F(BackEnd, TheDeviceSoundsWhatTheRenderPathMakes) {
    // The disk driver writes what it would play, at 44100 Hz (other rates reach it through SDL's
    // own conversion).
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", "device.raw");
    const std::string xm = xmBytes({});
    for (int player : PLAYERS) {
        SCOPED_TRACE(player);
        use(player, 1);
        EXPECT_EQ(messageOf(Music::start()), "");
        EXPECT_EQ(messageOf(Music::select(1)), "");
        // A finished report means the whole tune has been rendered once, so the file can hold all
        // of it.
        ASSERT_TRUE(waitFor([] { return AudioDevice::finished() == 1; }));
        Music::stop();

        // Renders the same bytes a second time, without a device but with the settings the player
        // uses at quality 1, to get the expected sound.
        auto tune = ModuleTune::fromMemory(xm.data(), xm.size(), tuneSettingsFor(player, 1));
        const size_t frames = tuneFrames({}, 44100);
        // A frame is two 16-bit samples, 4 bytes. Eight rows of 3 ticks at 882 frames a tick make
        // 21168 frames, or 84672 bytes.
        std::string rendered(frames * 4, '\0');
        tune->render(reinterpret_cast<int16_t*>(rendered.data()), frames);
        const std::string device = readFile("device.raw");
        // The device played silence until the tune came.
        const size_t start = device.find(rendered.substr(0, 4096));
        // The first 1024 frames serve as the search key that skips the leading silence. Without a
        // match, start would be npos and the comparison below would throw.
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(device.compare(start, rendered.size(), rendered), 0);
    }
}
