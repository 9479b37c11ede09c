// Exporting the demo magazine as an EPUB book (the walk, every article opened once and converted,
// its pictures and fonts, the ZIP written), against opening and laying out each of its articles
// once. Both run in a copy of the demo the build makes (build/demo beside build/bin), with the
// reader's fonts started once, as the export starts them once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "article/Article.h"
#include "base/debug.h"
#include "benchDir.h"
#include "engine/ReaderServices.h"
#include "export/bookFiles.h"
#include "export/exportBook.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "resfs/ResourceFile.h"

namespace {

std::string demoFolder() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = 0;
    return std::filesystem::path(self).parent_path().parent_path() / "demo";
}

const BenchDir& demoCopy() {
    static const BenchDir dir("export", [] {
        const std::string demo = demoFolder();
        return copyBenchFile((demo + "/data.rs").c_str(), "data.rs") &&
               copyBenchFile((demo + "/quillwort-notes.txt").c_str(), "quillwort-notes.txt");
    });
    return dir;
}

// The reader's fonts for the length of a benchmark; the fonts installed before come back after.
class DemoFonts {
public:
    DemoFonts() {
        // The file layer may still hold the directory of another benchmark's folder: this one
        // reads the demo's archive.
        ResourceFile::close();
        orFatal(services_.startFonts());
    }

private:
    // Made first and ended last: puts back the fonts that were there before the services started.
    struct Previous {
        FixedFont* fixed = fixedFont;
        FontPool* pool = fontPool;
        ~Previous() {
            fixedFont = fixed;
            fontPool = pool;
        }
    } previous_;
    ReaderServices services_;
};

void BM_ExportEpub(benchmark::State& state) {
    if (!demoCopy().enter(state)) return;
    DemoFonts fonts;
    for (auto _ : state) {
        Book book = orFatal(convertMagazine(ExportOptions{}));
        orFatal(writeEpub(book, "demo.epub"));
        benchmark::DoNotOptimize(book.files.size());
    }
}
BENCHMARK(BM_ExportEpub)->Unit(benchmark::kMillisecond);

void BM_ExportEpub_Reference(benchmark::State& state) {
    if (!demoCopy().enter(state)) return;
    DemoFonts fonts;
    std::vector<std::string> articles;
    for (const BookDocument& d : orFatal(convertMagazine(ExportOptions{})).documents)
        if (d.path.rfind("picture-", 0) != 0) articles.push_back(d.sourceName);
    for (auto _ : state) {
        for (const std::string& name : articles) {
            auto article = orFatal(Article::open(name.c_str(), 0));
            benchmark::DoNotOptimize(article->docHeight);
        }
    }
    state.counters["articles"] = double(articles.size());
}
BENCHMARK(BM_ExportEpub_Reference)->Unit(benchmark::kMillisecond);

}  // namespace
