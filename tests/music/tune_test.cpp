// The render path every sound output shares, and the back-ends' ways of loading a tune.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/debug.h"
#include "music/ModuleTune.h"
#include "music/tuneLoad.h"
#include "musicFixture.h"
#include "support/errorText.h"
#include "support/literal.h"

namespace {

using TuneTest = MusicTest;

struct Format {
    const char* what;
    // Default arguments do not carry over to a function pointer, so a call through it must name
    // the shape.
    std::string (*bytes)(const TuneShape&);
};
const Format FORMATS[] = {{"MOD", modBytes}, {"XM", xmBytes}};

// Some tests pass a temporary string that is gone before the tune is rendered, so a tune that kept
// pointing into these bytes would break them.
std::unique_ptr<ModuleTune> tuneOf(const std::string& bytes, const TuneSettings& settings) {
    return ModuleTune::fromMemory(bytes.data(), bytes.size(), settings);
}

}  // namespace

TEST_F(TuneTest, FinishedRisesOnceAtTheRealEndAndTheTuneGoesOnFromItsStart) {
    const TuneShape shape;
    for (const Format& format : FORMATS)
        for (int rate : {44100, 22050}) {
            SCOPED_TRACE(std::string(format.what) + " at " + std::to_string(rate));
            TuneSettings settings;
            settings.rate = rate;
            auto tune = tuneOf(format.bytes(shape), settings);
            ASSERT_TRUE(tune);
            const size_t length = tuneFrames(shape, rate);
            // Rendered in uneven pieces, over two and a half passes.
            std::vector<int16_t> sound;
            std::vector<size_t> ends;
            std::vector<int16_t> piece(2 * 1000);
            // The sizes run 1, 334, 667, 1000, 336, 669 and so on, never above 1329, so the ends
            // of the song fall inside pieces and not on a convenient border.
            for (size_t at = 0, n = 1; at < length * 5 / 2; at += n, n = n % 997 + 333) {
                piece.resize(2 * n);
                const size_t end = tune->render(piece.data(), n);
                // render() returns the frame within the piece where the song ended, or n when it
                // did not; adding `at` turns it into a position in the whole sound.
                if (end < n) ends.push_back(at + end);
                sound.insert(sound.end(), piece.begin(), piece.end());
                if (ends.empty()) {
                    EXPECT_EQ(tune->finished(), 0);
                }
            }
            // At 44100 Hz the ends are at 21168 and 42336. Rendering stops soon after 52920, well
            // before a third end at 63504.
            EXPECT_EQ(ends, (std::vector<size_t>{length, 2 * length}));
            // The flag is no counter: two ends have passed and it still reads 1.
            EXPECT_EQ(tune->finished(), 1);
            // The square wave sounds, and once its first row has passed every pass sounds alike.
            const size_t row = tuneFrames({1, shape.speed}, rate);
            // Positions count frames and the vector holds two samples for each, hence the factor
            // 2. The first row is left out of both passes because the opening one begins from
            // silence, while the later one follows a sound still ringing.
            const std::vector<int16_t> first(sound.begin() + long(2 * row), sound.begin() + long(2 * length));
            EXPECT_NE(std::count(first.begin(), first.end(), 0), long(first.size()));
            const std::vector<int16_t> second(sound.begin() + long(2 * (length + row)),
                                              sound.begin() + long(4 * length));
            EXPECT_EQ(first, second);
        }
}

TEST_F(TuneTest, RestartGoesBackToTheStartAndKeepsTheFlag) {
    auto tune = tuneOf(modBytes({}), TuneSettings{});
    ASSERT_TRUE(tune);
    std::vector<int16_t> start(2 * 4000), again(2 * 4000), rest(2 * tuneFrames({}, 44100));
    tune->render(start.data(), 4000);
    // Starts at frame 4000 and renders 21168 more, which carries the tune past its end once and
    // raises the flag.
    tune->render(rest.data(), tuneFrames({}, 44100));
    ASSERT_EQ(tune->finished(), 1);
    tune->restart();
    tune->render(again.data(), 4000);
    // The comparison includes the first row, so restart() has to clear what was sounding as well
    // as move the position; the loop back at the end of a song does not give that.
    EXPECT_EQ(start, again);
    EXPECT_EQ(tune->finished(), 1);
}

TEST_F(TuneTest, QualitiesChooseRateSeparationAndRamping) {
    struct Case {
        const char* what;
        int player, quality, rate, ramping;
    };
    // Only the poor BASS quality turns ramping off. The number 7 falls back to the values of the
    // best one.
    const Case cases[] = {
        {"FMOD best", PLAYER_FMOD, 1, 44100, 1},
        {"FMOD normal", PLAYER_FMOD, 2, 22050, 1},
        {"FMOD poor", PLAYER_FMOD, 3, 11025, 1},
        {"BASS best", PLAYER_BASS, 1, 44100, 1},
        {"BASS normal", PLAYER_BASS, 2, 22050, 1},
        {"BASS poor", PLAYER_BASS, 3, 11025, 0},
        {"an unknown quality mixes at the best rate", PLAYER_BASS, 7, 44100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TuneSettings settings = tuneSettingsFor(c.player, c.quality);
        EXPECT_EQ(settings.rate, c.rate);
        EXPECT_EQ(settings.volumeRamping, c.ramping);
        EXPECT_EQ(settings.stereoSeparation, 15);
    }
    // The two values differ in the bit worth 2, which is set for quality 1 and not for quality 3.
    EXPECT_EQ(bassMusicFlags(3), 4);
    EXPECT_EQ(bassMusicFlags(1), 6);
}

TEST_F(TuneTest, TheSeparationNarrowsTheStereo) {
    // Channel 0 of a MOD leans to one side: at 15 % the difference of the sides shrinks to 15 %.
    TuneSettings wide;
    wide.stereoSeparation = 100;
    std::vector<int16_t> narrow(2 * 2000), full(2 * 2000);
    tuneOf(modBytes({}), TuneSettings{})->render(narrow.data(), 2000);
    tuneOf(modBytes({}), wide)->render(full.data(), 2000);
    // Divides the summed difference of the sides by their summed total, so loudness cancels out. A
    // frame of 3000 and 1000 gives 2000 / 4000 = 0.5.
    auto sideToMid = [](const std::vector<int16_t>& s) {
        double side = 0, mid = 0;
        for (size_t i = 0; i < s.size(); i += 2) {
            side += std::abs(double(s[i]) - s[i + 1]);
            mid += std::abs(double(s[i]) + s[i + 1]);
        }
        return side / mid;
    };
    // Makes sure the full version really leans to one side; with hardly any stereo the ratio below
    // would say nothing.
    EXPECT_GT(sideToMid(full), 0.4);
    EXPECT_NEAR(sideToMid(narrow) / sideToMid(full), 0.15, 0.03);
}

TEST_F(TuneTest, LoadsUnlockTheFileAndRefuseWhatIsNoModule) {
    writeFile("data.rs", "");
    // Written straight into the current directory, though the load below asks for it under
    // DATA/msx.
    writeFile("a.mod", modBytes({}));
    for (int player : {PLAYER_FMOD, PLAYER_BASS}) {
        auto tune = loadTuneFor(player, "DATA/msx/a.mod", 0, tuneSettingsFor(player, 1));
        EXPECT_TRUE(tune.ok() && *tune);
        for (const std::string& line : logMessages()) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
    }
    writeFile("text.xm", "This is a text file, not a module.\n");
    struct Case {
        const char* what;
        int player;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"FMOD, a text", PLAYER_FMOD, "DATA/text.xm", "Unknown file format"},
        {"FMOD, no file", PLAYER_FMOD, "DATA/none.xm", "File not found"},
        {"FMOD, a folder", PLAYER_FMOD, "/", "Error loading file"},
        {"FMOD, an empty name", PLAYER_FMOD, "", "File not found"},
        {"FMOD refuses mo3 before opening", PLAYER_FMOD, "DATA/text.Mo3", "FMOD: MO3 format not supported !"},
        {"BASS, a text", PLAYER_BASS, "DATA/text.xm", "Can't play the file - open/load/format error (BASS)!"},
        {"BASS, no file", PLAYER_BASS, "DATA/none.xm", "Can't play the file - open/load/format error (BASS)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name that begins with a slash is passed as an external path. For the empty name this
        // reads the terminating zero, so it counts as internal.
        const int external = c.name[0] == '/';
        // text.Mo3 does not exist, yet FMOD answers with the MO3 message: the ending is checked
        // first, whatever its case. BASS has one message for every failure.
        EXPECT_EQ(messageOf(loadTuneFor(c.player, c.name, external, tuneSettingsFor(c.player, 1))), c.message);
    }
    // The full listing shows that no load, good or failed, leaves an extra file behind.
    EXPECT_EQ(listDir(), (std::vector<std::string>{"a.mod", "data.rs", "debug.log", "text.xm"}));
}

TEST_F(TuneTest, EveryFmodErrorNumberHasItsText) {
    EXPECT_STREQ(fmodErrorText(0), "No errors");
    EXPECT_STREQ(fmodErrorText(3), "Error initializing output device.");
    // The comparison is exact, so the space at the end belongs to the text.
    EXPECT_STREQ(fmodErrorText(12), "Not enough memory ");
    EXPECT_STREQ(fmodErrorText(19), "Required Mediaplayer codec is not installed");
    // The texts end at 19. Numbers on either side of the range get the fallback and must not index
    // the table.
    EXPECT_STREQ(fmodErrorText(20), "Unknown error");
    EXPECT_STREQ(fmodErrorText(-1), "Unknown error");
    EXPECT_TRUE(isMo3Name("a.MO3"));
    // Shorter than the ending itself, so the check must not look for characters before the start
    // of the name.
    EXPECT_FALSE(isMo3Name("o3"));
    EXPECT_FALSE(isMo3Name("a.mo4"));
}
