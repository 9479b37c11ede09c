// Opening an article (parse, layout with glyph sets, links, history, page division) at 100 KB and
// 1 MB, and drawing one page of it. The inputs are made in a temporary magazine folder: the fixed
// font, three TrueType styles from the system's free fonts, and generated article text that mixes
// them with links, justification and automatic breaking.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "article/Article.h"
#include "article/RecordArena.h"
#include "base/debug.h"
#include "benchDir.h"
#include "engine/ReaderServices.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "resfs/ResourceFile.h"

namespace {

const char* const WORDS[] = {"magazine", "article", "of",   "the",       "reader", "page", "and", "a",      "scroll",
                              "link",     "picture", "font", "justified", "text",   "line", "to",  "layout", "tune"};

// A paragraph style cycle: three TrueType styles and the fixed font, some justified by breaking,
// some by letter spacing, with links here and there.
std::string makeArticle(size_t bytes) {
    const char* const styles[] = {
        "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:10:14#><#NBOLD#>",
        "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:10:14#><#BOLD#>",
        "<#FACENAME:DATA/fonts/serif.ttf#><#SIZE:12:16#><#NBOLD#>",
        "<#FACENAME::FIXED#>",
    };
    std::string text = "<#TITLE#>Benchmark article<#END#><#ABREAK_ON1#>\n";
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int paragraph = 0; text.size() < bytes; paragraph++) {
        text += styles[paragraph % 4];
        if (paragraph % 5 == 4) text += "<#JUSTIFY2#>";
        std::string line;
        int words = 30 + next() % 40;
        for (int w = 0; w < words; w++) {
            if (next() % 40 == 0) {
                line += "<#LINK:ART:DATA/arts/a" + std::to_string(next() % 50) + ".art#>" + WORDS[next() % 18] +
                        "<#ENDL#> ";
            } else {
                line += WORDS[next() % 18];
                line += ' ';
            }
        }
        text += line + "<#ENDJ#>\n\n";
    }
    return text;
}

// The magazine folder, made on first use.
const BenchDir& magazineFolder() {
    static const BenchDir dir("article", [] {
        return writeBenchFile("fixed.fnt", std::string(4096, '\x3c')) &&
               copyBenchFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf") &&
               copyBenchFile("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", "serif.ttf") &&
               writeBenchFile("a100k.art", makeArticle(100 * 1024)) &&
               writeBenchFile("a1m.art", makeArticle(1024 * 1024));
    });
    return dir;
}

// Starts the fonts as the reader does, inside the magazine folder, and puts back the fonts that
// were installed before at the end (the panel benchmarks keep theirs).
class ReaderFonts {
public:
    ReaderFonts() {
        previousFixed_ = fixedFont;
        previousPool_ = fontPool;
        fixedFont = new FixedFont;
        orFatal(fixedFont->load("DATA/fonts/fixed.fnt"));
        fontPool = orFatal(FontPool::open()).release();
        orFatal(fontPool->addFont("DATA/fonts/sans.ttf"));
        orFatal(fontPool->addFont("DATA/fonts/serif.ttf"));
    }
    ~ReaderFonts() {
        RecordArena::releaseSpares();
        delete fontPool;
        fontPool = previousPool_;
        delete fixedFont;
        fixedFont = previousFixed_;
    }
    ReaderFonts(const ReaderFonts&) = delete;
    ReaderFonts& operator=(const ReaderFonts&) = delete;

private:
    ReaderServices services_;  // started first, stopped last
    FixedFont* previousFixed_;
    FontPool* previousPool_;
};

// Every iteration builds and frees a whole Article from the file, as the reader does when it opens
// an article. The font pool lives across iterations, as it does in the reader, so from the second
// iteration on the pool's glyph-set cache is warm: the article's glyph sets are copied from it
// instead of being rendered again, and the record blocks the previous article freed are reused:
// which is what every article after the first one costs in the reader.
// The counter recordBytesPerSourceByte tells how many bytes of line and run records the layout
// made for each byte of the article file.
void openArticle(benchmark::State& state, const char* file) {
    if (!magazineFolder().enter(state)) return;
    ReaderFonts fonts;
    Pix window;
    createPix(window, 640, 400);
    const std::string name = std::string("DATA/arts/") + file;
    size_t recordBytes = 0;
    for (auto _ : state) {
        auto article = orFatal(Article::open(name.c_str(), 0));
        orFatal(article->setWindow(window));
        benchmark::DoNotOptimize(article->pageCount);
        recordBytes = article->records.bytesInUse();
    }
    freePix(window);
    std::error_code error;
    const auto sourceBytes = std::filesystem::file_size(magazineFolder().file(file), error);
    if (!error && sourceBytes > 0)
        state.counters["recordBytesPerSourceByte"] = double(recordBytes) / double(sourceBytes);
}

void BM_ArticleOpen100K(benchmark::State& state) { openArticle(state, "a100k.art"); }
BENCHMARK(BM_ArticleOpen100K)->Unit(benchmark::kMicrosecond);

void BM_ArticleOpen1M(benchmark::State& state) { openArticle(state, "a1m.art"); }
BENCHMARK(BM_ArticleOpen1M)->Unit(benchmark::kMicrosecond);

void BM_ArticleDrawPage(benchmark::State& state) {
    if (!magazineFolder().enter(state)) return;
    ReaderFonts fonts;
    Pix window;
    createPix(window, 640, 400);
    {
        auto articleHolder = orFatal(Article::open("DATA/arts/a100k.art", 0));
        Article& article = *articleHolder;
        orFatal(article.setWindow(window));
        article.setMouse(100, 100);
        article.draw(0, 1, 1, 1);
        article.pageDown();
        for (auto _ : state) {
            article.draw(0, 1, 1, 1);
            benchmark::DoNotOptimize(window.pixels);
            benchmark::ClobberMemory();
        }
    }
    freePix(window);
}
BENCHMARK(BM_ArticleDrawPage)->Unit(benchmark::kMicrosecond);

}  // namespace
