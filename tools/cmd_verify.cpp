// quillwort-tool verify ARCHIVE: reads and decodes every entry as the reader would; exit 0 when
// all are sound, else the reader's fatal message (after a line naming the entry). An archive whose
// directory ends early is warned about on standard error, as in the reader's log; the entries
// before that point decide the exit status. A sound archive ends with a line counting its entries.
#include <cstdio>
#include <vector>

#include "ToolCommand.h"
#include "archiveEntries.h"
#include "base/debug.h"
#include "resfs/ResourceArchive.h"

namespace {

bool discard(void*, const uint8_t*, size_t) { return true; }

// Every entry of the archive read and decoded, in file order; the first broken one is named on
// standard error and the archive's message for it handed back.
Status verifyEntries(const char* archive, const ResourceDirectory& directory) {
    for (const ResourceEntry* entry : entriesInFileOrder(directory)) {
        ArchiveError error = tryExtractEntry(archive, *entry, ByteSink{discard, nullptr});
        if (error != ArchiveError::NONE) {
            std::fprintf(stderr, "verify: entry %s is broken\n", entry->name);
            return KW_ERROR("%s", archiveErrorMessage(error));
        }
    }
    return {};
}

int runVerify(int argc, char** argv) {
    if (argc != 1) return usageError("verify");
    ResourceDirectory directory;
    orFatal(directory.load(argv[0]));
    if (!directory.warning().empty()) std::fprintf(stderr, "%s\n", directory.warning().c_str());
    orFatal(verifyEntries(argv[0], directory));
    std::printf("verify: %zu entries of %s are sound\n", entriesInFileOrder(directory).size(), argv[0]);
    return 0;
}

ToolCommand cmd{"verify", "ARCHIVE", runVerify};

}  // namespace
