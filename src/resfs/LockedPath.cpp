/*
 * Passes one locked path between holders and unlocks it once, a null path marking a holder without
 * a lock.
 */
#include "resfs/LockedPath.h"

#include "resfs/ResourceFile.h"

LockedPath::LockedPath(const char* name) : path_(ResourceFile::lock(name)) {}

LockedPath::LockedPath(LockedPath&& other) noexcept : path_(other.path_) { other.path_ = nullptr; }

void LockedPath::release() {
    if (!path_) return;
    const char* path = path_;
    path_ = nullptr;
    ResourceFile::unlock(path);
}
