// Temporary input folders of the benchmarks. A group of benchmarks makes its folder once, with
// mkdtemp in the system's temporary folder ($TMPDIR when set, else /tmp), writes its inputs there
// beside an empty data.rs (so that every DATA/ name is the bare file name in the folder), and
// enters it at the start of every one of its benchmarks: no benchmark depends on the current
// folder that another one left. Every folder made is removed, with what it holds, at exit.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

class BenchDir {
public:
    // Makes the folder and runs `fill` inside it to write the inputs; `fill` returns false when
    // an input cannot be made, and the folder is then unusable.
    BenchDir(const char* tag, const std::function<bool()>& fill);
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    // Enters the folder and switches the debug log off. When the folder could not be made or
    // entered, marks the benchmark skipped with the reason and returns false: the caller then
    // returns without touching its inputs.
    bool enter(benchmark::State& state) const;

    // The absolute path of a file in the folder.
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string error_;  // empty when the folder and its inputs are ready
};

// Input helpers for the `fill` functions; they return false on any failure.
bool writeBenchFile(const std::string& path, const std::string& bytes);
bool copyBenchFile(const char* from, const std::string& to);
