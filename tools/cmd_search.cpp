// quillwort-tool search QUERY [OUT.art]: builds the search index from DATA/configs/search.lst as the
// reader does and writes the results article the reader writes when QUERY is entered in its search
// box, to OUT.art or to standard output. The query is cut at the box's 60 characters.
#include <cstdio>
#include <cstring>

#include "ToolCommand.h"
#include "base/debug.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceFile.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {

// The results article for `query` over the index, to the file `path` or, when it is null, to
// standard output; "Cannot write [...] !" when it cannot be written.
Status writeResultsTo(const char* path, const char* query) {
    FileHandle file(path ? std::fopen(path, "wb") : nullptr);
    if (path && !file) return KW_ERROR("Cannot write [%s] !", path);
    FILE* out = path ? file.get() : stdout;
    Search::writeResults(out, query);
    bool written = !std::ferror(out);
    if (path ? !file.close() : std::fflush(out) != 0) written = false;
    if (!written) return KW_ERROR("Cannot write [%s] !", path ? path : "standard output");
    return {};
}

int runSearch(int argc, char** argv) {
    if (argc != 1 && argc != 2) return usageError("search");
    char query[QUERY_LIMIT + 1] = {};
    std::strncpy(query, argv[0], QUERY_LIMIT);

    orFatal(Search::buildIndex());
    orFatal(writeResultsTo(argc == 2 ? argv[1] : nullptr, query));
    Search::stop();
    ResourceFile::close();
    return 0;
}

ToolCommand cmd{"search", "QUERY [OUT.art]", runSearch};

}  // namespace
