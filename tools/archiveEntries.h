// The entries of an archive's directory in file order, the order the list and verify subcommands
// walk them in (the directory itself keeps them newest first).
#pragma once
#include <algorithm>
#include <vector>

#include "resfs/ResourceArchive.h"

inline std::vector<const ResourceEntry*> entriesInFileOrder(const ResourceDirectory& directory) {
    std::vector<const ResourceEntry*> entries;
    for (const ResourceEntry* e = directory.head(); e; e = e->next) entries.push_back(e);
    std::reverse(entries.begin(), entries.end());
    return entries;
}
