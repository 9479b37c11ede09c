#include "resfs/ResourceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/debug.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceArchive.h"

namespace {

// One path handed out by lock. `temporary` marks a file this layer created and must delete.
struct ResourceLock {
    char path[PATH_MAX];
    bool temporary;
    ResourceLock* next;
};

struct ResourceFileState {
    bool open = false;
    ResourceDirectory directory;
    int counter = 0;  // never reset by close: temporary names stay unique for the whole run
    ResourceLock* locks = nullptr;
    bool exitCleanupRegistered = false;
};

ResourceFileState& state() {
    // Built before the exit clean-up is registered, so that clean-up runs before it is destroyed.
    static ResourceFileState s;
    return s;
}

void exitCleanup() { ResourceFile::close(); }

// The layer stays closed, holding none of the entries read, when the directory cannot be read;
// the next lock tries again.
Status openIfClosed() {
    ResourceFileState& s = state();
    if (s.open) return {};
    if (!s.exitCleanupRegistered) {
        std::atexit(exitCleanup);
        s.exitCleanupRegistered = true;
    }
    if (Status loaded = s.directory.load(RESOURCE_ARCHIVE_NAME); !loaded.ok()) {
        s.directory.clear();
        return loaded;
    }
    s.open = true;
    return {};
}

// A lock record not yet in the list; null when there is no memory for it.
std::unique_ptr<ResourceLock> newLock(bool temporary) {
    std::unique_ptr<ResourceLock> lock(new (std::nothrow) ResourceLock{});
    if (lock) lock->temporary = temporary;
    return lock;
}

const char* pushLock(std::unique_ptr<ResourceLock> owned) {
    ResourceLock* lock = owned.release();
    lock->next = state().locks;
    state().locks = lock;
    return lock->path;
}

void removeLockedFile(const ResourceLock& lock) {
    if (lock.temporary && std::remove(lock.path) != 0)
        KW_LOG("WARNING: Cannot remove [%s] [error=%i]", lock.path, errno);
}

const char* lastPathComponent(const char* name) {
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}

// The temporary file keeps the requested file's extension so that loaders which look at it still
// work. It comes from the last path component only and is kept only when made of letters, digits
// and '_', so that a name can never steer the temporary file into another folder.
void safeExtension(const char* name, char* out, size_t outSize) {
    const char* base = lastPathComponent(name);
    const char* dot = std::strrchr(base, '.');
    const char* ext = dot ? dot : base;
    out[0] = '\0';
    for (const char* p = dot ? dot + 1 : base; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return;
    }
    std::snprintf(out, outSize, "%s", ext);
}

// Creates a new file only: an existing file or link of that name is never opened or followed.
int createExclusive(char* path, size_t pathSize, const char* folder, int number, const char* ext) {
    int n = std::snprintf(path, pathSize, "%s%stmp_%i%s", folder, *folder ? "/" : "", number, ext);
    if (n < 0 || size_t(n) >= pathSize) return -1;
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

const char* systemTemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// A temporary file whose extraction failed: closed and deleted at once, so that an error handed
// on leaves neither the file nor its lock behind. Nothing is logged on the way to the caller's
// error; only a file that cannot be deleted is kept locked, so that close() tries again and
// reports it.
void discardTemporaryFile(std::unique_ptr<ResourceLock> lock, FileHandle& out) {
    out.close();
    if (std::remove(lock->path) != 0) pushLock(std::move(lock));
}

Expected<const char*> extractToTemporaryFile(const ResourceEntry& entry, const char* name) {
    ResourceFileState& s = state();
    char ext[PATH_MAX];
    safeExtension(name, ext, sizeof ext);
    int number = s.counter;
    s.counter = int(unsigned(s.counter) + 1u);
    std::unique_ptr<ResourceLock> lock = newLock(true);
    if (!lock) return KW_ERROR("Out of memory !");
    int fd = createExclusive(lock->path, sizeof lock->path, "", number, ext);
    // The fallback folder takes the counter's new value, as the reader always has.
    if (fd < 0) fd = createExclusive(lock->path, sizeof lock->path, systemTemporaryFolder(), s.counter, ext);
    // Nothing was created, so nothing may be deleted.
    if (fd < 0) return KW_ERROR("Cannot save temporary file ! (On C:\\ or in current dir)");
    FileHandle out(fdopen(fd, "wb"));
    if (!out) {
        ::close(fd);
        Error error = KW_ERROR("Write error !");
        discardTemporaryFile(std::move(lock), out);
        return error;
    }
    if (Status extracted = extractEntry(RESOURCE_ARCHIVE_NAME, entry, out.get()); !extracted.ok()) {
        discardTemporaryFile(std::move(lock), out);
        return extracted.takeError();
    }
    bool flushed = std::fflush(out.get()) == 0;
    if (!out.close() || !flushed) {
        Error error = KW_ERROR("Write error !");
        discardTemporaryFile(std::move(lock), out);
        return error;
    }
    return pushLock(std::move(lock));
}

// A name the archive lacks is the bare file name in the current directory; nothing is checked on
// disk, the caller's own open shows whether it exists.
Expected<const char*> lockPlainFile(const char* name) {
    std::unique_ptr<ResourceLock> lock = newLock(false);
    if (!lock) return KW_ERROR("Out of memory !");
    std::snprintf(lock->path, sizeof lock->path, "%s", lastPathComponent(name));
    return pushLock(std::move(lock));
}

}  // namespace

Expected<const char*> ResourceFile::lock(const char* name) {
    KW_TRY(openIfClosed());
    if (const ResourceEntry* entry = state().directory.find(name)) return extractToTemporaryFile(*entry, name);
    return lockPlainFile(name);
}

void ResourceFile::unlock(const char* path) {
    ResourceFileState& s = state();
    // Giving a path back after close() breaks the layer's contract (close already gave back
    // every lock); a destructor cannot hand an error on, so this stays the fatal stop.
    if (!s.open) fatalStop(KW_ERROR("Resource closed !"));
    // The lock that handed out this very path; else, for a copy of it, the newest lock of that
    // name. Two locks of one bare file name hold equal paths, and giving back one of them must not
    // free the other's.
    ResourceLock** link = &s.locks;
    while (*link && (*link)->path != path) link = &(*link)->next;
    if (!*link) {
        link = &s.locks;
        while (*link && std::strcmp((*link)->path, path) != 0) link = &(*link)->next;
    }
    if (!*link) {
        KW_LOG("WARNING: Tried to unlock [%s] --> but its not locked!", path);
        return;
    }
    ResourceLock* lock = *link;
    *link = lock->next;
    removeLockedFile(*lock);
    delete lock;
}

void ResourceFile::close() {
    ResourceFileState& s = state();
    if (!s.open) return;
    s.open = false;
    s.directory.clear();
    while (ResourceLock* lock = s.locks) {
        s.locks = lock->next;
        removeLockedFile(*lock);
        delete lock;
    }
}

bool ResourceFile::isOpen() { return state().open; }

int ResourceFile::temporaryCounter() { return state().counter; }

void ResourceFile::resetForTests() {
    close();
    state().counter = 0;
}
