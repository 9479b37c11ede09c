// quillwort-tool extract ARCHIVE NAME OUT: finds NAME by the reader's lookup rules and writes the
// entry's file bytes to OUT with the reader's own extraction code.
#include <cstdio>

#include "ToolCommand.h"
#include "resfs/ResourceArchive.h"
#include "base/debug.h"

namespace {

int runExtract(int argc, char** argv) {
    if (argc != 3) return usageError("extract");
    const char* archive = argv[0];
    const char* name = argv[1];
    const char* outPath = argv[2];
    ResourceDirectory directory;
    orFatal(directory.load(archive));
    const ResourceEntry* entry = directory.find(name);
    if (!entry) {
        std::fprintf(stderr, "extract: %s not found in %s\n", name, archive);
        return 1;
    }
    FILE* out = std::fopen(outPath, "wb");
    if (!out) {
        std::fprintf(stderr, "extract: cannot create %s\n", outPath);
        return 1;
    }
    ArchiveError error = tryExtractEntry(archive, *entry, ByteSink::toFile(out));
    bool flushed = std::fflush(out) == 0;
    if (std::fclose(out) != 0 || !flushed) error = error == ArchiveError::NONE ? ArchiveError::WRITE : error;
    if (error != ArchiveError::NONE) {
        std::remove(outPath);  // no half-written file is left behind
        KW_FATAL("%s", archiveErrorMessage(error));
    }
    return 0;
}

ToolCommand cmd{"extract", "ARCHIVE NAME OUT", runExtract};

}  // namespace
