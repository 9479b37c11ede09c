// One second of a busy 4-channel module at 44100 Hz through the render path the sound device's
// callback uses, against libopenmpt's own stereo read of the same module at the same settings.
// The module is written here: four looped instruments (sine, saw, square, noise), a note on every
// other row of every channel with arpeggio, vibrato, volume and portamento effects, four patterns.
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "music/ModuleTune.h"
#include "music/tuneLoad.h"

namespace {

// Writes a four-channel MOD file in memory on first use and times rendering one second of it per
// pass. busyModule appends the parts in the order the format fixes: title, 31 sample headers,
// order list, tag, patterns, sample data. Each benchmark opens its tune once, before timing, and
// does not rewind it between passes.
constexpr int RATE = 44100;
constexpr int SAMPLE_BYTES = 2048;

// MOD files store 16-bit numbers high byte first.
void put16be(std::string& s, int v) {
    s += char((v >> 8) & 0xff);
    s += char(v & 0xff);
}

int8_t instrumentSample(int instrument, int i, uint32_t& noise) {
    // One wave is 64 samples, so the 2048 bytes hold 32 whole waves and the three periodic shapes
    // loop without a jump.
    const double phase = double(i % 64) / 64.0;
    switch (instrument) {
        case 0: return int8_t(std::lround(100 * std::sin(2 * M_PI * phase)));
        case 1: return int8_t(std::lround(200 * phase - 100));
        case 2: return int8_t(phase < 0.5 ? 90 : -90);
        default:
            // The caller keeps the noise state, so each call moves it on; bits 16 to 23, less 128,
            // give a sample from -128 to 127.
            noise = noise * 1103515245u + 12345u;
            return int8_t(int(noise >> 16 & 0xff) - 128);
    }
}

std::string busyModule() {
    static const int PERIODS[] = {428, 381, 339, 320, 285, 254, 226, 214, 190, 170, 160, 143};
    static const int EFFECTS[][2] = {{0x0, 0x37}, {0x4, 0x46}, {0xa, 0x01}, {0x3, 0x08}, {0xc, 0x30}, {0x0, 0x00}};
    constexpr int PATTERNS = 4;
    std::string s(20, '\0');
    for (int i = 0; i < 31; ++i) {
        s += std::string(22, '\0');
        const bool used = i < 4;
        // Lengths count 2-byte words, so 2048 bytes are written as 1024. The header must agree
        // with the sample data appended at the end, because the format has no offsets to find it
        // by.
        put16be(s, used ? SAMPLE_BYTES / 2 : 0);
        s += char(0);
        s += char(used ? 64 : 0);
        put16be(s, 0);
        // The loop covers the whole sample; a length of 1 word is the format's way of saying no
        // loop.
        put16be(s, used ? SAMPLE_BYTES / 2 : 1);
    }
    s += char(PATTERNS);
    s += char(127);
    // The order table takes 128 bytes however few entries are played.
    std::string orders(128, '\0');
    for (int i = 0; i < PATTERNS; ++i) orders[size_t(i)] = char(i);
    s += orders;
    s += "M.K.";
    for (int pattern = 0; pattern < PATTERNS; ++pattern)
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < 4; ++channel) {
                const int step = pattern * 64 + row + channel * 3;
                // Even channels start notes on even rows and odd channels on odd rows, so every
                // row starts two.
                const bool note = (row + channel) % 2 == 0;
                const int sample = note ? channel % 4 + 1 : 0;
                const int period = note ? PERIODS[step * 5 % 12] : 0;
                const int* effect = EFFECTS[step % 6];
                // Four bytes per cell, with the sample number split over the first and third. The
                // very first cell has sample 1, period 428 (0x1AC) and effect 0x0 with 0x37,
                // giving 01 AC 10 37.
                s += char((sample & 0xf0) | (period >> 8));
                s += char(period & 0xff);
                s += char(((sample & 0x0f) << 4) | effect[0]);
                s += char(effect[1]);
            }
    uint32_t noise = 1;
    for (int instrument = 0; instrument < 4; ++instrument)
        for (int i = 0; i < SAMPLE_BYTES; ++i) s += char(instrumentSample(instrument, i, noise));
    return s;
}

const std::string& module() {
    static const std::string bytes = busyModule();
    return bytes;
}

void BM_MusicRender(benchmark::State& state) {
    auto tune = ModuleTune::fromMemory(module().data(), module().size(), tuneSettingsFor(PLAYER_BASS, 1));
    if (!tune) {
        state.SkipWithError("the module did not load");
        return;
    }
    // Two interleaved 16-bit values, left and right, for each of the RATE frames.
    std::vector<int16_t> second(2 * RATE);
    for (auto _ : state) {
        tune->render(second.data(), RATE);
        benchmark::DoNotOptimize(second.data());
    }
}
BENCHMARK(BM_MusicRender)->Unit(benchmark::kMillisecond);

// The same module read straight from libopenmpt, set up as ModuleTune sets it up.
void BM_MusicRender_Reference(benchmark::State& state) {
    openmpt_module* mod = openmpt_module_create_from_memory2(module().data(), module().size(), openmpt_log_func_silent,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!mod) {
        state.SkipWithError("the module did not load");
        return;
    }
    openmpt_module_set_repeat_count(mod, 0);
    openmpt_module_ctl_set_text(mod, "play.at_end", "continue");
    openmpt_module_ctl_set_integer(mod, "dither", 0);
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT, 15);
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, 0);
    std::vector<int16_t> second(2 * RATE);
    for (auto _ : state) {
        // A read may return fewer frames than asked, and with "continue" it returns 0 once at the
        // song's end before playing on, so reading repeats until the second is full.
        for (size_t done = 0; done < RATE;)
            done += openmpt_module_read_interleaved_stereo(mod, RATE, RATE - done, second.data() + 2 * done);
        benchmark::DoNotOptimize(second.data());
    }
    openmpt_module_destroy(mod);
}
BENCHMARK(BM_MusicRender_Reference)->Unit(benchmark::kMillisecond);

}  // namespace
