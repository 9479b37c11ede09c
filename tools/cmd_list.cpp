// quillwort-tool list ARCHIVE: one line per entry in file order (name, stored size, file size,
// packed flag), read with the reader's own directory loading.
#include <cstdio>
#include <vector>

#include "ToolCommand.h"
#include "resfs/ResourceArchive.h"
#include "base/debug.h"

namespace {

int runList(int argc, char** argv) {
    if (argc != 1) return usageError("list");
    ResourceDirectory directory;
    orFatal(directory.load(argv[0]));
    std::vector<const ResourceEntry*> entries;
    for (const ResourceEntry* e = directory.head(); e; e = e->next) entries.push_back(e);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const ResourceEntry& e = **it;
        std::printf("%s\t%i\t%i\t%i\n", e.name, e.storedSize, e.fileSize, int(e.packed));
    }
    return 0;
}

ToolCommand cmd{"list", "ARCHIVE", runList};

}  // namespace
