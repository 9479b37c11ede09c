// quillwort-tool music NAME OUT.wav [--quality 1|2|3] [--player 0|1] [--seconds S]: renders a tune
// through a player back-end's decoding at a quality's settings, as the reader would send it to the
// sound device, from its start to its first end (or S seconds, and at most 30 minutes), and
// writes it as a 16-bit stereo WAV at that quality's rate. Prints the length in seconds.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ToolCommand.h"
#include "base/debug.h"
#include "music/tuneLoad.h"
#include "resfs/LockedPath.h"

namespace {

constexpr double MAX_SECONDS = 30 * 60;
constexpr size_t BLOCK_FRAMES = 4096;
constexpr int WAV_HEADER_BYTES = 44;

struct MusicOptions {
    int quality = 1;
    int player = PLAYER_BASS;
    double seconds = MAX_SECONDS;
};

bool parseOptions(int argc, char** argv, MusicOptions& options) {
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--quality") == 0) {
            if (!parseWholeNumber(value, 1, 3, options.quality)) return false;
        } else if (std::strcmp(argv[i], "--player") == 0) {
            if (!parseWholeNumber(value, 0, 1, options.player)) return false;
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            char* end = nullptr;
            const double s = std::strtod(value, &end);
            if (end == value || *end != '\0' || !std::isfinite(s) || s <= 0) return false;
            options.seconds = s < MAX_SECONDS ? s : MAX_SECONDS;
        } else {
            return false;
        }
    }
    return true;
}

void put16(uint8_t*& p, uint32_t v) {
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}
void put32(uint8_t*& p, uint32_t v) {
    put16(p, v & 0xffff);
    put16(p, v >> 16);
}

// The 44-byte header of a 16-bit stereo PCM WAV holding `frames` frames.
void wavHeader(uint8_t* header, int rate, uint32_t frames) {
    const uint32_t dataBytes = frames * 4;
    uint8_t* p = header;
    std::memcpy(p, "RIFF", 4);
    p += 4;
    put32(p, 36 + dataBytes);
    std::memcpy(p, "WAVEfmt ", 8);
    p += 8;
    put32(p, 16);  // format chunk size
    put16(p, 1);   // PCM
    put16(p, 2);   // channels
    put32(p, uint32_t(rate));
    put32(p, uint32_t(rate) * 4);  // bytes per second
    put16(p, 4);                   // bytes per frame
    put16(p, 16);                  // bits per sample
    std::memcpy(p, "data", 4);
    p += 4;
    put32(p, dataBytes);
}

// The tune from its start to its first end (or `seconds`) as a WAV file at `path`: the number of
// frames written, or "Cannot write [path] !".
Expected<size_t> writeWav(ModuleTune& tune, const TuneSettings& settings, double seconds, const char* path) {
    FileHandle file(std::fopen(path, "wb"));
    if (!file) return KW_ERROR("Cannot write [%s] !", path);
    FILE* out = file.get();
    uint8_t header[WAV_HEADER_BYTES] = {};
    bool written = std::fwrite(header, 1, sizeof header, out) == sizeof header;

    const auto limit = size_t(std::llround(seconds * settings.rate));
    std::vector<int16_t> block(2 * BLOCK_FRAMES);
    size_t frames = 0;
    while (frames < limit && written) {
        const size_t wanted = limit - frames < BLOCK_FRAMES ? limit - frames : BLOCK_FRAMES;
        const size_t end = tune.render(block.data(), wanted);
        const size_t keep = end < wanted ? end : wanted;
        if constexpr (std::endian::native == std::endian::big)
            for (int16_t& sample : block) sample = int16_t(uint16_t(sample) << 8 | uint16_t(sample) >> 8);
        written = std::fwrite(block.data(), 4, keep, out) == keep;
        frames += keep;
        if (end < wanted) break;
    }
    wavHeader(header, settings.rate, uint32_t(frames));
    written =
        written && std::fseek(out, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, out) == sizeof header;
    if (!file.close() || !written) return KW_ERROR("Cannot write [%s] !", path);
    return frames;
}

int runMusic(int argc, char** argv) {
    MusicOptions options;
    if (argc < 2 || !parseOptions(argc, argv, options)) return usageError("music");
    const TuneSettings settings = tuneSettingsFor(options.player, options.quality);
    auto tune = orFatal(loadTuneFor(options.player, argv[0], /*external=*/0, settings));
    const size_t frames = orFatal(writeWav(*tune, settings, options.seconds, argv[1]));
    std::printf("%.3f\n", double(frames) / settings.rate);
    return 0;
}

ToolCommand cmd{"music", "NAME OUT.wav [--quality 1|2|3] [--player 0|1] [--seconds S]", runMusic};

}  // namespace
