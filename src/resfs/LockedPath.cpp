/*
 * Ties path locks and open streams to scopes. A lock taken from ResourceFile is held as a plain
 * pointer and handed back through release(). Streams opened for reading enter one shared list
 * keyed by FILE*, and leave it in FileHandle::release(), which close() and reset() go through.
 * Streams opened for writing carry their path instead, so that close() can announce it.
 */
#include "resfs/LockedPath.h"

#include "resfs/ResourceFile.h"
#include "resfs/fileWritten.h"

Expected<LockedPath> LockedPath::lock(const char* name) {
    Expected<const char*> path = ResourceFile::lock(name);
    if (!path.ok()) return path.takeError();
    return LockedPath(Taken{}, *path);
}

Expected<LockedPath> LockedPath::lockForWriting(const char* name) {
    Expected<const char*> path = ResourceFile::lockForWriting(name);
    if (!path.ok()) return path.takeError();
    return LockedPath(Taken{}, *path);
}

LockedPath::LockedPath(LockedPath&& other) noexcept : path_(other.path_) { other.path_ = nullptr; }

void LockedPath::release() {
    if (!path_) return;
    const char* path = path_;
    // Cleared before the unlock, so the destructor after an early release finds null and returns.
    path_ = nullptr;
    ResourceFile::unlock(path);
}

namespace {

std::vector<OpenStream>& noted() {
    static std::vector<OpenStream> streams;
    return streams;
}

void forget(FILE* file) {
    std::vector<OpenStream>& streams = noted();
    for (size_t i = streams.size(); i-- > 0;)
        if (streams[i].file == file) {
            streams.erase(streams.begin() + long(i));
            // The list gives its block back when it empties, so a reader that closed every file
            // leaves nothing counted behind at its end.
            if (streams.empty()) std::vector<OpenStream>().swap(streams);
            return;
        }
}

}  // namespace

FileHandle FileHandle::open(const char* path, const char* mode) {
    FILE* file = std::fopen(path, mode);
    if (file && mode && mode[0] == 'r') noted().push_back({file, path});
    FileHandle handle(file);
    if (file && mode && mode[0] != 'r') handle.writtenPath_ = path;
    return handle;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // Saved first because other.release() clears it, and set only after reset(), whose close()
        // clears this handle's own.
        std::string written = std::move(other.writtenPath_);
        reset(other.release());
        writtenPath_ = std::move(written);
    }
    return *this;
}

FILE* FileHandle::release() {
    writtenPath_.clear();
    FILE* file = file_;
    file_ = nullptr;
    // Must precede fclose, as a later fopen may get the same address.
    if (file) forget(file);
    return file;
}

bool FileHandle::close() {
    // Taken before release() clears it; the write is announced only once fclose has flushed
    // without error.
    std::string written = std::move(writtenPath_);
    writtenPath_.clear();
    FILE* file = release();
    if (!file) return true;
    bool closed = std::fclose(file) == 0;
    if (closed && !written.empty()) noteFileWritten(written.c_str());
    return closed;
}

void FileHandle::reset(FILE* file) {
    close();
    file_ = file;
}

const std::vector<OpenStream>& openReadStreams() { return noted(); }
