// One picture of the full slide to the next page of a 640x400 article area at t = 0.5: the
// background and two pages of text drawn into the screen.
#include <benchmark/benchmark.h>

#include "article/Article.h"
#include "base/debug.h"
#include "panel/Panel.h"
#include "panelBench.h"

static void BM_SlideLeftFull(benchmark::State& state) {
    PanelBench* bench = panelBench(state);
    if (!bench) return;
    PanelBench& b = *bench;
    for (auto _ : state) {
        orFatal(b.panel->slideLeftFull(b.article, 0, 0, NO_PAGE, b.pageTwoTop, NO_PAGE, 0.5f, b.screen));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SlideLeftFull);
