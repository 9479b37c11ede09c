/*
 * The constructor makes a uniquely named folder, steps into it and lets the fill function write
 * the inputs there, so fill can use bare file names. A failure is kept as text in error_, and
 * every later enter() reports it to its own benchmark. All folders go on one shared list, which a
 * single exit handler walks to delete them.
 */
#include "benchDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/debug.h"

namespace {

// The folders made during the run. Built before the exit handler is registered, so the handler
// runs while the list still exists.
std::vector<std::string>& madeFolders() {
    static std::vector<std::string> folders;
    static bool registered = [] {
        return std::atexit([] {
            std::error_code ignored;
            for (const std::string& folder : madeFolders()) std::filesystem::remove_all(folder, ignored);
        }) == 0;
    }();
    (void)registered;
    return folders;
}

std::string systemTemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

BenchDir::BenchDir(const char* tag, const std::function<bool()>& fill) {
    std::string pattern = systemTemporaryFolder() + "/qwbench-" + tag + ".XXXXXX";
    // mkdtemp replaces the X's in place, so on success pattern holds the real path.
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make the input folder " + pattern;
        return;
    }
    // Listed before anything is written, so a folder whose fill fails is removed too.
    madeFolders().push_back(pattern);
    path_ = pattern;
    debugSetLogPath("");
    if (chdir(path_.c_str()) != 0) {
        error_ = "cannot enter the input folder " + path_;
    } else if (!writeBenchFile(file("data.rs"), "") || !fill()) {
        error_ = "cannot write the inputs in " + path_;
    }
}

bool BenchDir::enter(benchmark::State& state) const {
    if (error_.empty() && chdir(path_.c_str()) == 0) {
        debugSetLogPath("");
        return true;
    }
    state.SkipWithError(error_.empty() ? ("cannot enter " + path_).c_str() : error_.c_str());
    return false;
}

bool writeBenchFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // only when flushed.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

bool copyBenchFile(const char* from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}
