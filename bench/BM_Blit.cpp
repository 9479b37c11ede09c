// Frame-sized blits and the 16-bit conversion, measured against BM_FrameCopy.
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/gfx.h"
#include "input/SetupSettings.h"

namespace {

// Times one full-frame blit per pass for the opaque, keyed and blended cases, and one row-by-row
// conversion to 16-bit pixels. The benchmarks build their Frames before the loop, so filling them
// is not measured. dst is filled only once, so later passes draw over what earlier ones left.
constexpr int WIDTH = 640, HEIGHT = 480;

struct Frames {
    Pix src, dst;
    explicit Frames(bool withKeys) {
        createPix(src, WIDTH, HEIGHT);
        createPix(dst, WIDTH, HEIGHT);
        for (int i = 0; i < WIDTH * HEIGHT; ++i) {
            src.pixels[i] = uint32_t(i * 2654435761u) & 0xffffff;
            // Pixels 0 to 6 are keyed, 7 to 27 are not, 28 to 34 are again; as 640 is not a
            // multiple of 28, the runs shift from row to row.
            if (withKeys && (i / 7) % 4 == 0) src.pixels[i] = COLOUR_KEY;  // a quarter transparent, in runs
            dst.pixels[i] = 0x00203040;
        }
    }
    ~Frames() {
        freePix(src);
        freePix(dst);
    }
};

void runBlit(benchmark::State& state, BlitType type, float alpha, bool withKeys) {
    setSetupDefaults(theSetup);  // the defaults: the streaming-SIMD block copy
    Frames f(withKeys);
    for (auto _ : state) {
        blit(f.src, 0, 0, f.dst, type, alpha);
        benchmark::DoNotOptimize(f.dst.pixels);
        benchmark::ClobberMemory();
    }
}

void BM_BlitOpaque(benchmark::State& state) { runBlit(state, BLIT_OPAQUE, 0.0f, false); }
void BM_BlitKeyed(benchmark::State& state) { runBlit(state, BLIT_KEYED, 0.0f, true); }
void BM_BlitBlend(benchmark::State& state) { runBlit(state, BLIT_BLEND, 0.5f, false); }

void BM_Present565(benchmark::State& state) {
    Frames f(false);
    std::vector<uint16_t> screen(size_t(WIDTH) * HEIGHT);
    for (auto _ : state) {
        for (int y = 0; y < HEIGHT; ++y)
            convertRow565(f.src.pixels + size_t(y) * WIDTH, screen.data() + size_t(y) * WIDTH, WIDTH);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_BlitOpaque);
BENCHMARK(BM_BlitKeyed);
BENCHMARK(BM_BlitBlend);
BENCHMARK(BM_Present565);
