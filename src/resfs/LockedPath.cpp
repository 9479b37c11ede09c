#include "resfs/LockedPath.h"

#include "resfs/ResourceFile.h"

#include "base/debug.h"

Expected<LockedPath> LockedPath::lock(const char* name) {
    Expected<const char*> path = ResourceFile::lock(name);
    if (!path.ok()) return path.takeError();
    return LockedPath(Taken{}, *path);
}

LockedPath::LockedPath(const char* name) : path_(orFatal(ResourceFile::lock(name))) {}

LockedPath::LockedPath(LockedPath&& other) noexcept : path_(other.path_) { other.path_ = nullptr; }

void LockedPath::release() {
    if (!path_) return;
    const char* path = path_;
    path_ = nullptr;
    ResourceFile::unlock(path);
}
