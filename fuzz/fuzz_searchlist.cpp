// Fuzz target: the search list DATA/configs/search.lst and three articles it may name
// (DATA/arts/a0.art … a2.art), four files split at the separator; the list is indexed as the
// search's start does, and the results article is written for a plain and for a prefixed query.
// An error the index hands back ends the input; the entries made before it are freed with the index.
#include <cstdint>
#include <cstdio>

#include "base/debug.h"
#include "harness.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {
FILE* gSink = nullptr;

// The search index for the length of a scope: each entry is on the list before it is indexed, so
// freeIndex frees whatever was made.
class IndexScope {
public:
    IndexScope() = default;
    ~IndexScope() { Search::freeIndex(); }
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    gSink = std::fopen("/dev/null", "wb");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteParts(data, size, {"search.lst", "a0.art", "a1.art", "a2.art"})) return 0;
    FuzzBlockCheck blocks;
    IndexScope index;
    if (!Search::buildIndex().ok()) return 0;
    if (gSink) {
        Search::writeResults(gSink, "river");
        Search::writeResults(gSink, "t:\\<#a");
    }
    return 0;
}
