// The search: indexing 1024 listed articles of 4 KB each from loose files, against the same files
// read line by line with fgets and scanned with strstr for the three tags; and one query over the
// index of 1024 entries with its results article written into a memory buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug.h"
#include "benchDir.h"
#include "resfs/ResourceFile.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {

constexpr int ARTICLES = 1024;
constexpr size_t ARTICLE_BYTES = 4096;

const char* const WORDS[] = {"magazine", "article", "of",    "the",    "reader",  "page", "and",
                             "a",        "scroll",  "river", "link",   "picture", "font", "delta",
                             "text",     "line",    "to",    "layout", "tune",    "Sea"};

// "s<i>.art" (built with snprintf: g++ 12 warns falsely about string concatenation here).
std::string articleName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%i.art", i);
    return name;
}

// The title opens the article, the author stands in its middle and the keywords close it, so both
// readers see every line; every eighth title holds "River".
std::string makeArticle(int i) {
    uint32_t seed = uint32_t(i) * 2654435761u + 1;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    auto line = [&] {
        std::string text;
        for (int w = 0; w < 10; ++w) text += std::string(WORDS[next() % 20]) + " ";
        return text + "\n";
    };
    std::string text = "<#FACENAME:DATA/fonts/sans.ttf#><#TITLE#>\\FF0000 " + std::string(i % 8 ? "The" : "The River") +
                       " story number " + std::to_string(i) + "<#END#>\n";
    while (text.size() < ARTICLE_BYTES / 2) text += line();
    text += "By <#AUTHOR#>Author " + std::to_string(i % 37) + "<#END#>, with <#BOLD#>pictures<#NBOLD#>\n";
    std::string keywords = "<#KEYWORDS#>magazine, tune " + std::to_string(i) + ", delta<#END#>\n";
    while (text.size() + keywords.size() + 80 < ARTICLE_BYTES) text += line();
    return text + keywords;
}

const BenchDir& searchFolder() {
    static const BenchDir dir("search", [] {
        std::string list;
        for (int i = 0; i < ARTICLES; ++i) {
            if (!writeBenchFile(articleName(i), makeArticle(i))) return false;
            list += "DATA/arts/" + articleName(i) + "\n";
        }
        return writeBenchFile("search.lst", list);
    });
    return dir;
}

void BM_SearchIndex(benchmark::State& state) {
    if (!searchFolder().enter(state)) return;
    for (auto _ : state) {
        orFatal(Search::buildIndex());
        benchmark::DoNotOptimize(searchState().entries);
        Search::freeIndex();
    }
    ResourceFile::close();
}
BENCHMARK(BM_SearchIndex)->Unit(benchmark::kMicrosecond);

// The peer: the list and every article read line by line with fgets, each line searched with
// strstr for the three tags and their END, the texts' lengths kept.
void BM_SearchIndex_Reference(benchmark::State& state) {
    if (!searchFolder().enter(state)) return;
    const char* const tags[] = {"<#AUTHOR#>", "<#TITLE#>", "<#KEYWORDS#>"};
    for (auto _ : state) {
        size_t total = 0;
        FILE* list = std::fopen("search.lst", "rb");
        if (!list) {
            state.SkipWithError("cannot open search.lst");
            return;
        }
        char name[1024];
        while (std::fgets(name, sizeof name, list)) {
            name[std::strcspn(name, "\n\r\t")] = '\0';
            const char* base = std::strrchr(name, '/');
            FILE* f = std::fopen(base ? base + 1 : name, "rb");
            if (!f) continue;
            char line[4096];
            while (std::fgets(line, sizeof line, f)) {
                for (const char* tag : tags) {
                    if (const char* start = std::strstr(line, tag)) {
                        const char* end = std::strstr(start, "<#END#>");
                        if (end) total += size_t(end - start);
                    }
                }
            }
            std::fclose(f);
        }
        std::fclose(list);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SearchIndex_Reference)->Unit(benchmark::kMicrosecond);

void BM_SearchQuery(benchmark::State& state) {
    if (!searchFolder().enter(state)) return;
    orFatal(Search::buildIndex());
    std::vector<char> buffer(1 << 20);
    FILE* out = fmemopen(buffer.data(), buffer.size(), "wb");
    if (!out) {
        state.SkipWithError("cannot open a memory stream");
        Search::freeIndex();
        return;
    }
    int found = 0;
    for (auto _ : state) {
        std::rewind(out);
        found = Search::writeResults(out, "river");
        std::fflush(out);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["found"] = found;
    std::fclose(out);
    Search::freeIndex();
    ResourceFile::close();
}
BENCHMARK(BM_SearchQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
