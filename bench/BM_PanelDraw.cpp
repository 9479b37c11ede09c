// Panel::draw of a panel with bands, hovered buttons, a chain, a progress bar, a scrollbar, the
// ALT box with the article's title and the clock.
#include <benchmark/benchmark.h>

#include "base/debug.h"
#include "panel/Panel.h"
#include "panelBench.h"

static void BM_PanelDraw(benchmark::State& state) {
    PanelBench* bench = panelBench(state);
    if (!bench) return;
    PanelBench& b = *bench;
    for (auto _ : state) {
        orFatal(b.panel->draw(b.article, b.screen, 0, 0.0f, 0.0f, 0.0f));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanelDraw);
