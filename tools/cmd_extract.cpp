// quillwort-tool extract ARCHIVE NAME OUT: finds NAME by the reader's lookup rules and writes the
// entry's file bytes to OUT with the reader's own extraction code.
#include <cstdio>

#include "ToolCommand.h"
#include "base/debug.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceArchive.h"

namespace {

// The entry's file bytes into `out`, which is then closed; the archive's message for an entry
// that cannot be read or written, after the half-written file at outPath has been removed.
Status writeEntry(const char* archive, const ResourceEntry& entry, FileHandle out, const char* outPath) {
    ArchiveError error = tryExtractEntry(archive, entry, ByteSink::toFile(out.get()));
    bool flushed = std::fflush(out.get()) == 0;
    if (!out.close() || !flushed) error = error == ArchiveError::NONE ? ArchiveError::WRITE : error;
    if (error == ArchiveError::NONE) return {};
    std::remove(outPath);  // no half-written file is left behind
    return KW_ERROR("%s", archiveErrorMessage(error));
}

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
    FileHandle out(std::fopen(outPath, "wb"));
    if (!out) {
        std::fprintf(stderr, "extract: cannot create %s\n", outPath);
        return 1;
    }
    orFatal(writeEntry(archive, *entry, std::move(out), outPath));
    return 0;
}

ToolCommand cmd{"extract", "ARCHIVE NAME OUT", runExtract};

}  // namespace
