// The yardstick of every frame-relative goal: one memcpy of a 640 x 480 x 4-byte frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

static void BM_FrameCopy(benchmark::State& state) {
    std::vector<uint32_t> src(640 * 480, 0x00123456), dst(640 * 480);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);
