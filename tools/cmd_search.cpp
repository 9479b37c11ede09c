// quillwort-tool search QUERY [OUT.art]: builds the search index from DATA/configs/search.lst as the
// reader does and writes the results article the reader writes when QUERY is entered in its search
// box, to OUT.art or to standard output. The query is cut at the box's 60 characters.
#include <cstdio>
#include <cstring>

#include "ToolCommand.h"
#include "base/debug.h"
#include "resfs/ResourceFile.h"
#include "search/Search.h"
#include "search/searchIndex.h"

namespace {

int runSearch(int argc, char** argv) {
    if (argc != 1 && argc != 2) return usageError("search");
    char query[QUERY_LIMIT + 1] = {};
    std::strncpy(query, argv[0], QUERY_LIMIT);

    orFatal(Search::buildIndex());
    FILE* out = argc == 2 ? std::fopen(argv[1], "wb") : stdout;
    if (!out) KW_FATAL("Cannot write [%s] !", argv[1]);
    Search::writeResults(out, query);
    bool written = !std::ferror(out);
    if (out == stdout ? std::fflush(out) != 0 : std::fclose(out) != 0) written = false;
    if (!written) KW_FATAL("Cannot write [%s] !", argc == 2 ? argv[1] : "standard output");
    Search::stop();
    ResourceFile::close();
    return 0;
}

ToolCommand cmd{"search", "QUERY [OUT.art]", runSearch};

}  // namespace
