// Inputs of the font benchmarks: a scratch magazine folder holding Liberation Sans, made once.
#pragma once
#include "benchDir.h"

constexpr const char* BENCH_FACE_FILE = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* BENCH_FACE = "DATA/fonts/LiberationSans-Regular.ttf";

// Enters the folder with a copy of the face, made on first use, so that the face's DATA/ name
// resolves there whatever folder the previous benchmark left; false (the benchmark skipped) when
// the folder cannot be had.
inline bool enterFontBenchFolder(benchmark::State& state) {
    static const BenchDir dir("font", [] { return copyBenchFile(BENCH_FACE_FILE, "LiberationSans-Regular.ttf"); });
    return dir.enter(state);
}
