// One picture of the plasma dissolve of a 640x400 article area at t = 0.5.
#include <benchmark/benchmark.h>

#include "base/debug.h"
#include "panel/Panel.h"
#include "panelBench.h"

static void BM_PlasmaDissolve(benchmark::State& state) {
    PanelBench* bench = panelBench(state);
    if (!bench) return;
    PanelBench& b = *bench;
    for (auto _ : state) {
        orFatal(b.panel->plasmaDissolve(0.5f, b.screen, b.plasma));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlasmaDissolve);
