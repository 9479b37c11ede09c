// One picture of the cross-fade of a 640x400 article area at t = 0.5.
#include <benchmark/benchmark.h>

#include "panel/Panel.h"
#include "panelBench.h"

static void BM_CrossFade(benchmark::State& state) {
    PanelBench* bench = panelBench(state);
    if (!bench) return;
    PanelBench& b = *bench;
    for (auto _ : state) {
        b.panel->crossFade(0.5f, b.screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CrossFade);
