// Scope holders for the file-access layer: a path locked for the length of a scope, and an open
// FILE* closed at the end of one.
#pragma once
#include <cstdio>
#include <memory>

#include "base/Error.h"

// A path from ResourceFile::lock that is given back when the holder goes out of scope. Declare it
// before the FILE* opened on it, so that the file is closed before its path is unlocked (and a
// temporary file deleted). KW_FATAL runs no destructors: where the unlock must come before a fatal
// message, call release() first.
class LockedPath {
public:
    // Locks `name`: the holder, or the error of ResourceFile::lock.
    static Expected<LockedPath> lock(const char* name);
    // Locks `name`; a failure is the fatal stop. Only for callers not yet handing errors on.
    explicit LockedPath(const char* name);
    // Takes over the lock of `other`, which then holds none.
    LockedPath(LockedPath&& other) noexcept;
    LockedPath(const LockedPath&) = delete;
    LockedPath& operator=(const LockedPath&) = delete;
    LockedPath& operator=(LockedPath&&) = delete;
    ~LockedPath() { release(); }

    // The path to open; null once released.
    const char* path() const { return path_; }
    // Unlocks now instead of at scope end; later calls do nothing.
    void release();

private:
    struct Taken {};
    LockedPath(Taken, const char* path) : path_(path) {}
    const char* path_;
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
// An open file closed at scope end; null when the open failed. Where the result of fclose
// matters, take the FILE* back with release() and close it by hand.
using FileHandle = std::unique_ptr<FILE, FileCloser>;
