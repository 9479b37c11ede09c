// A page of text: 50 lines of 80 characters with half-tone edges into a 640 x 480 picture.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/debug.h"
#include "font/FontPool.h"
#include "fontBench.h"
#include "gfx/gfx.h"

// Times the drawing of 50 prepared lines into one page. The pool, glyph set, lines and cleared
// page are made before the loop, so only drawText is measured, and later passes draw over the same
// text.
static void BM_DrawTextPage(benchmark::State& state) {
    if (!enterFontBenchFolder(state)) return;
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
    orFatal(pool.addFont(BENCH_FACE));
    GlyphSet* set = orFatal(pool.makeGlyphSet(BENCH_FACE, 7, 7, 0, 0, 0));  // 50 lines of 9.6 rows fill 480
    const std::string prose = "The quick brown fox jumps over the lazy dog; PACK MY BOX WITH FIVE DOZEN JUGS! ";
    std::string lines[50];
    // The 79 characters are doubled so that 80 remain even from the last start, 49.
    for (int i = 0; i < 50; ++i) lines[i] = (prose + prose).substr((size_t)i % prose.size(), 80);
    Pix page;
    createPix(page, 640, 480);
    clearRect(0, 0, 0, 640, 480, page, CLEAR_SOLID, 1.0f);
    for (auto _ : state) {
        // Integer division spaces the lines: 0, 1 and 2 get 9, 18 and 28, and 49 gets 479.
        for (int i = 0; i < 50; ++i) pool.drawText(lines[i].c_str(), 0, 9 + i * 48 / 5, 0xffffff, set, page, 0, 1);
        benchmark::DoNotOptimize(page.pixels);
        benchmark::ClobberMemory();
    }
    freePix(page);
    FontPool::freeGlyphSet(set);
}
BENCHMARK(BM_DrawTextPage)->Unit(benchmark::kMicrosecond);
