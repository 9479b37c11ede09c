// The panel the panel benchmarks draw: a 640x480 layout with a 40-row top band, a 640x400 article
// area and a 40-row bottom band, hovered buttons, a chain, a revealed progress bar, a scrollbar,
// an ALT box and the clock, all built in memory; and a page of text in the article area. The
// article and its font live in a scratch folder made for the run.
#pragma once
#include <benchmark/benchmark.h>

#include "gfx/gfx.h"

class Article;
class Panel;

struct PanelBench {
    Panel* panel = nullptr;
    Article* article = nullptr;
    Pix screen;
    Pix8 plasma;
    int pageTwoTop = 0;  // scroll position of the article's second page
};

// Built on first use, kept for the whole run. Every call enters the panel's folder and puts the
// panel's fonts back in the program-wide slots; null (the benchmark skipped) when the folder
// cannot be had.
PanelBench* panelBench(benchmark::State& state);

