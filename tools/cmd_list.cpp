// quillwort-tool list ARCHIVE: one line per entry in file order (name, stored size, file size,
// packed flag), read with the reader's own directory loading.
#include <cstdio>
#include <vector>

#include "ToolCommand.h"
#include "archiveEntries.h"
#include "base/debug.h"
#include "resfs/ResourceArchive.h"

namespace {

int runList(int argc, char** argv) {
    if (argc != 1) return usageError("list");
    ResourceDirectory directory;
    orFatal(directory.load(argv[0]));
    for (const ResourceEntry* entry : entriesInFileOrder(directory)) {
        const ResourceEntry& e = *entry;
        std::printf("%s\t%i\t%i\t%i\n", e.name, e.storedSize, e.fileSize, int(e.packed));
    }
    return 0;
}

ToolCommand cmd{"list", "ARCHIVE", runList};

}  // namespace
