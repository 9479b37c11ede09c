// quillwort-tool verify ARCHIVE: reads and decodes every entry as the reader would; exit 0 when
// all are sound, else the reader's fatal message (after a line naming the entry).
#include <cstdio>
#include <vector>

#include "ToolCommand.h"
#include "resfs/ResourceArchive.h"
#include "base/debug.h"

namespace {

bool discard(void*, const uint8_t*, size_t) { return true; }

int runVerify(int argc, char** argv) {
    if (argc != 1) return usageError("verify");
    ResourceDirectory directory;
    orFatal(directory.load(argv[0]));
    std::vector<const ResourceEntry*> entries;
    for (const ResourceEntry* e = directory.head(); e; e = e->next) entries.push_back(e);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        ArchiveError error = tryExtractEntry(argv[0], **it, ByteSink{discard, nullptr});
        if (error != ArchiveError::NONE) {
            std::fprintf(stderr, "verify: entry %s is broken\n", (*it)->name);
            KW_FATAL("%s", archiveErrorMessage(error));
        }
    }
    return 0;
}

ToolCommand cmd{"verify", "ARCHIVE", runVerify};

}  // namespace
