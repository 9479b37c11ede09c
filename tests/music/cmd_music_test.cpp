// quillwort-tool music: a tune rendered to a WAV file as the reader would send it to the device.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "music/tuneLoad.h"
#include "musicFixture.h"

namespace {

using MusicTool = MusicTest;

// Returns the exit status, which the tests below tell apart: 0 for a written file, 2 for bad
// arguments and 1 for a tune that cannot be loaded.
int runTool(const std::string& arguments, std::string* output) {
    return runCommand(binPath("quillwort-tool") + " music " + arguments, output);
}

// Reads a little-endian number of up to four bytes, from the highest byte down: 44 AC 00 00 gives
// 0, 0, 0xAC and then 0xAC44, which is 44100. The cast to uint8_t keeps a byte above 0x7f from
// being sign-extended. The caller makes sure that the bytes exist.
uint32_t le(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

// What the render path makes of the tune from its start to its first end.
std::string renderedToTheEnd(const std::string& bytes, const TuneSettings& settings) {
    auto tune = ModuleTune::fromMemory(bytes.data(), bytes.size(), settings);
    std::string sound;
    std::vector<int16_t> block(2 * 1000);
    for (;;) {
        // render returns the frame at which the tune ended within the block, or the full 1000 when
        // it did not end there. The default tune at 44100 Hz has 21168 frames, so 21 blocks are
        // taken whole and the last one yields 168.
        const size_t end = tune->render(block.data(), 1000);
        // Past its end the tune goes on from its start, so only the frames before the end are
        // kept, at four bytes each.
        sound.append(reinterpret_cast<const char*>(block.data()), 4 * (end < 1000 ? end : 1000));
        if (end < 1000) return sound;
    }
}

}  // namespace

TEST_F(MusicTool, WritesTheTuneFromItsStartToItsEndAtTheQualitysRate) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* options;
        int player, quality;
    };
    // The options are given in both orders and once left out, and the player and quality columns
    // say what they must amount to. The third tune has 5 * 4 * 11025 / 50 = 4410 frames, or 0.400
    // s.
    const Case cases[] = {
        {"MOD, defaults", "a.mod", modBytes({}), "", PLAYER_BASS, 1},
        {"XM, FMOD at the normal quality", "b.xm", xmBytes({}), "--player 0 --quality 2", PLAYER_FMOD, 2},
        {"MOD, BASS at the poor quality", "c.mod", modBytes({5, 4}), "--quality 3 --player 1", PLAYER_BASS, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.file, c.bytes);
        std::string text;
        ASSERT_EQ(runTool(std::string("DATA/msx/") + c.file + " out.wav " + c.options, &text), 0) << text;
        const TuneSettings settings = tuneSettingsFor(c.player, c.quality);
        const std::string expected = renderedToTheEnd(c.bytes, settings);
        const std::string wav = readFile("out.wav");
        // An assertion, because the header reads below would run past the end of a shorter string.
        ASSERT_EQ(wav.size(), 44 + expected.size());
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // The RIFF size leaves out its own first eight bytes, so it is 44 - 8 = 36 more than the
        // sound.
        EXPECT_EQ(le(wav, 4, 4), 36 + expected.size());
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(wav, 20, 2), 1u) << "PCM";
        EXPECT_EQ(le(wav, 22, 2), 2u) << "stereo";
        EXPECT_EQ(le(wav, 24, 4), uint32_t(settings.rate));
        EXPECT_EQ(le(wav, 34, 2), 16u);
        EXPECT_EQ(le(wav, 40, 4), expected.size());
        EXPECT_TRUE(wav.compare(44, std::string::npos, expected) == 0);
        char seconds[32];
        // The tool prints the length it wrote, bytes / 4 / rate: 21168 frames at 44100 Hz give
        // 0.480.
        std::snprintf(seconds, sizeof seconds, "%.3f\n", double(expected.size() / 4) / settings.rate);
        EXPECT_EQ(text, seconds);
        // Each case adds one tune file and overwrites out.wav, so the first leaves 4 entries and
        // the third 6.
        EXPECT_EQ(listDir().size(), 4u + size_t(&c - cases)) << "no temporary file is left";
    }
}

TEST_F(MusicTool, SecondsCutTheTuneShort) {
    writeFile("long.mod", modBytes({64, 31}));
    std::string text;
    // The tune would last 39.68 s, so the length comes from the option alone: 0.25 * 22050 =
    // 5512.5 frames. The file holds 5513, which still prints as 0.250.
    ASSERT_EQ(runTool("DATA/long.mod out.wav --seconds 0.25 --quality 2", &text), 0);
    EXPECT_EQ(text, "0.250\n");
    EXPECT_EQ(readFile("out.wav").size(), 44u + 5513 * 4) << "5512.5 frames, rounded";
}

TEST_F(MusicTool, BadArgumentsGiveTheUsageAndBadTunesTheBackEndsMessage) {
    writeFile("a.mod", modBytes({}));
    std::string text;
    // Besides missing and unknown options the list holds values just outside the range, such as
    // quality 4 and player 2, and numbers with something behind them: "1x" must not pass for 1.
    for (const char* arguments :
         {"", "DATA/a.mod", "DATA/a.mod out.wav --quality 4", "DATA/a.mod out.wav --quality", "DATA/a.mod out.wav --player 2",
          "DATA/a.mod out.wav --seconds 0", "DATA/a.mod out.wav --seconds -1", "DATA/a.mod out.wav --seconds x",
          "DATA/a.mod out.wav --loud 1", "DATA/a.mod out.wav --quality 1x"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runTool(arguments, &text), 2);
        EXPECT_NE(text.find("usage: quillwort-tool music NAME OUT.wav"), std::string::npos);
    }
    writeFile("text.xm", "Not a module at all.\n");
    struct Case {
        const char* what;
        const char* arguments;
        const char* message;
    };
    // The last file does not exist either, yet its message is about the format: the name is
    // refused before the file is looked for.
    const Case cases[] = {
        {"BASS, a text", "DATA/text.xm out.wav", "Can't play the file - open/load/format error (BASS)!\n"},
        {"FMOD, a text", "DATA/text.xm out.wav --player 0", "Unknown file format\n"},
        {"FMOD, a missing file", "DATA/none.xm out.wav --player 0", "File not found\n"},
        {"FMOD, mo3", "DATA/a.mo3 out.wav --player 0", "FMOD: MO3 format not supported !\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runTool(c.arguments, &text), 1);
        EXPECT_EQ(text, c.message);
        // The directory is shared by the whole test, so this also shows that none of the rejected
        // argument lists above left an output file.
        EXPECT_FALSE(fileExists("out.wav"));
    }
}
