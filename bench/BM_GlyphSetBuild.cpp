// Building a whole glyph set (Liberation Sans, 12 points, all 256 codes) against FreeType alone
// loading and rendering the same 256 glyphs to 8-bit bitmaps.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/debug.h"
#include "font/FontPool.h"
#include "fontBench.h"

static void BM_GlyphSetBuild(benchmark::State& state) {
    if (!enterFontBenchFolder(state)) return;
    std::unique_ptr<FontPool> poolOwner = orFatal(FontPool::open());
    FontPool& pool = *poolOwner;
    orFatal(pool.addFont(BENCH_FACE));
    for (auto _ : state) {
        GlyphSet* set = orFatal(pool.makeGlyphSet(BENCH_FACE, 12, 12, 0, 0, 0));
        benchmark::DoNotOptimize(set->bits);
        FontPool::freeGlyphSet(set);
        // The pool keeps what it built; forgetting it makes every pass a real build (its cost
        // of keeping a copy included).
        pool.glyphCache.clear();
    }
}
BENCHMARK(BM_GlyphSetBuild)->Unit(benchmark::kMicrosecond);

static void BM_GlyphSetBuild_Reference(benchmark::State& state) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, BENCH_FACE_FILE, 0, &face)) {
        state.SkipWithError("cannot open the face");
        return;
    }
    FT_Set_Charmap(face, face->charmaps[0]);
    for (auto _ : state) {
        FT_Set_Char_Size(face, 12 * 64, 12 * 64, 96, 96);
        for (int c = 0; c < 256; ++c) {
            FT_Load_Char(face, (FT_ULong)c, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_GlyphSetBuild_Reference)->Unit(benchmark::kMicrosecond);
