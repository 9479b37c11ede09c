// Scope holders for the file-access layer: a path locked for the length of a scope, and an open
// FILE* closed at the end of one.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"

// A path from ResourceFile::lock that is given back when the holder goes out of scope, so an
// error returned from that scope unlocks on its way up. Declare it before the file opened on it,
// so that the file is closed before its path is unlocked (and a temporary file deleted). Where the
// unlock must come before the error is made or a message logged, call release() first.
class LockedPath {
public:
    // Locks `name`: the holder, or the error of ResourceFile::lock.
    static Expected<LockedPath> lock(const char* name);
    // Locks `name` for writing it (ResourceFile::lockForWriting).
    static Expected<LockedPath> lockForWriting(const char* name);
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

// An open file closed at scope end; empty when the open failed. Streams opened for reading
// through open() are noted while they stay open (openReadStreams), so that the editors' checker
// can tell which file and line the reader was at when it met an error.
class FileHandle {
public:
    FileHandle() = default;
    // Takes over `file` (may be null); such a stream is not noted.
    explicit FileHandle(FILE* file) : file_(file) {}
    // fopen(path, mode); a stream for reading is noted until it is closed. Closing a stream
    // opened here for writing without error is a noteFileWritten (resfs/fileWritten.h).
    static FileHandle open(const char* path, const char* mode);
    FileHandle(FileHandle&& other) noexcept : file_(other.file_), writtenPath_(std::move(other.writtenPath_)) {
        other.file_ = nullptr;
    }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Gives the stream away unclosed; the holder is then empty.
    FILE* release();
    // Closes the stream now (if any); false when fclose reported an error.
    bool close();
    // Closes the stream (if any) and takes over `file`.
    void reset(FILE* file = nullptr);

private:
    FILE* file_ = nullptr;
    std::string writtenPath_;  // the path of a stream opened here for writing; else empty
};

// A stream opened for reading through FileHandle::open and still open.
struct OpenStream {
    FILE* file;
    std::string path;
};
// Every such stream, oldest first.
const std::vector<OpenStream>& openReadStreams();
