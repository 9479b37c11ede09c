// Inputs of the font benchmarks: a scratch magazine folder holding Liberation Sans, made once.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/debug.h"

constexpr const char* BENCH_FACE_FILE = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* BENCH_FACE = "DATA/fonts/LiberationSans-Regular.ttf";

// Moves into a fresh folder with an empty data.rs and a copy of the face, so that the face's
// DATA/ name resolves there whatever folder the benchmarks started in. The log is switched off.
inline void enterFontBenchFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    char pattern[] = "/tmp/qwbench.XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    debugSetLogPath("");
    std::fclose(std::fopen("data.rs", "wb"));
    FILE* in = std::fopen(BENCH_FACE_FILE, "rb");
    FILE* out = std::fopen("LiberationSans-Regular.ttf", "wb");
    if (!in || !out) std::abort();
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) std::fwrite(buf, 1, n, out);
    std::fclose(in);
    std::fclose(out);
}
