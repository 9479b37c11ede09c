// Fuzz target: the search list DATA/configs/search.lst and three articles it may name
// (DATA/arts/a0.art … a2.art), four files split at the separator; the list is indexed as the
// search's start does, and the results article is written for a plain and for a prefixed query.
#include <cstdint>
#include <cstdio>

#include "harness.h"
#include "base/debug.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {
FILE* gSink = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    gSink = std::fopen("/dev/null", "wb");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteParts(data, size, {"search.lst", "a0.art", "a1.art", "a2.art"})) return 0;
    fuzzInputStarts();
    if (setjmp(fuzzEscape)) {
        // Each entry is on the list before it is indexed, so the index frees whatever was made.
        Search::freeIndex();
        fuzzCleanUpAfterEscape();
        return 0;
    }
    orFatal(Search::buildIndex());
    if (gSink) {
        Search::writeResults(gSink, "river");
        Search::writeResults(gSink, "t:\\<#a");
    }
    Search::freeIndex();
    return 0;
}
