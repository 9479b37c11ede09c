#include "resfs/ResourceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/debug.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceArchive.h"
#include "resfs/endedRuns.h"
#include "resfs/writeFolder.h"

namespace {

// How many taken names one lock moves past before it gives up on a folder.
constexpr int MAX_TAKEN_NAMES = 1000;

// The write seam; empty means ::write.
std::function<ssize_t(int, const void*, size_t)> gWrite;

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
    bool tree = false;  // no data.rs: DATA/ names are read from the DATA/ tree in this folder
    bool exitCleanupRegistered = false;
    bool endedRunsRemoved = false;  // once a run, before its first temporary file
};

ResourceFileState& state() {
    // Built before the exit clean-up is registered, so that clean-up runs before it is destroyed.
    static ResourceFileState s;
    return s;
}

void exitCleanup() { ResourceFile::close(); }

const char* systemTemporaryFolder();
bool runFolder(const char* parent, char* path, size_t pathSize, bool make = true);

// The layer stays closed, holding none of the entries read, when the directory cannot be read;
// the next lock tries again.
Status openIfClosed() {
    ResourceFileState& s = state();
    if (s.open) return {};
    if (!s.exitCleanupRegistered) {
        std::atexit(exitCleanup);
        s.exitCleanupRegistered = true;
    }
    if (!s.endedRunsRemoved) {
        // A killed run deletes nothing; its files would pile up until no name is left.
        removeEndedRunLeftovers(".");
        if (!writeFolder().empty()) removeEndedRunLeftovers(writeFolder().c_str());
        removeEndedRunLeftovers(systemTemporaryFolder());
        s.endedRunsRemoved = true;
    }
    s.tree = false;
    if (Status loaded = s.directory.load(RESOURCE_ARCHIVE_NAME); !loaded.ok()) {
        s.directory.clear();
        if (!ResourceFile::readsSourceTree()) return loaded;
        KW_LOG("LOG: No [%s]: reading DATA/ names from the folder's DATA tree", RESOURCE_ARCHIVE_NAME);
        s.tree = true;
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

const char* systemTemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// This run's folder inside `parent`, made on first use (only named when `make` is false); false
// when it cannot be made, or when something that is not this user's own folder holds its name.
bool runFolder(const char* parent, char* path, size_t pathSize, bool make) {
    int n =
        std::snprintf(path, pathSize, "%s%s%s%ld", parent, *parent ? "/" : "", TEMPORARY_FOLDER_PREFIX, long(getpid()));
    if (n < 0 || size_t(n) >= pathSize) return false;
    if (!make) return true;
    if (mkdir(path, 0700) == 0) return true;
    return errno == EEXIST && isOwnFolder(AT_FDCWD, path);
}

// Creates a new file only: an existing file or link of that name is never opened or followed. A
// taken name moves on to the next number; `number` is left at the one used.
int createExclusive(char* path, size_t pathSize, const char* parent, int* number, const char* ext) {
    char folder[PATH_MAX];
    if (!runFolder(parent, folder, sizeof folder)) return -1;
    for (int tries = 0; tries < MAX_TAKEN_NAMES; ++tries, *number = int(unsigned(*number) + 1u)) {
        int n = std::snprintf(path, pathSize, "%s/tmp_%i%s", folder, *number, ext);
        if (n < 0 || size_t(n) >= pathSize) return -1;
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Where extracted bytes go: straight to the file, through the write seam, keeping the reason of
// the first failed write.
struct FileSink {
    int fd;
    int error = 0;
};

bool writeToSink(void* context, const uint8_t* bytes, size_t size) {
    FileSink& sink = *static_cast<FileSink*>(context);
    while (size > 0) {
        ssize_t written = gWrite ? gWrite(sink.fd, bytes, size) : ::write(sink.fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            sink.error = written < 0 ? errno : EIO;
            return false;
        }
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

bool appendToString(void* context, const uint8_t* bytes, size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
    return true;
}

// A file outside the archive, whole; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::string& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool isLackOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

enum class Extraction { DONE, NO_SPACE, FAILED };

// Writes the entry into the file just created at lock->path. On any failure the file is deleted at
// once, so that an error handed on (or a fallback) leaves no half file behind; only a file that
// cannot be deleted is kept locked, so that close() tries again and reports it.
Extraction writeEntry(const ResourceEntry& entry, int fd, std::unique_ptr<ResourceLock>& lock, ArchiveError* error) {
    FileSink sink{fd};
    *error = tryExtractEntry(RESOURCE_ARCHIVE_NAME, entry, ByteSink{writeToSink, &sink});
    int closeError = ::close(fd) == 0 ? 0 : errno;
    if (*error == ArchiveError::NONE && closeError == 0) return Extraction::DONE;
    if (*error == ArchiveError::NONE) {
        *error = ArchiveError::WRITE;
        sink.error = closeError;
    }
    if (std::remove(lock->path) != 0) {
        pushLock(std::move(lock));
        return Extraction::FAILED;
    }
    return *error == ArchiveError::WRITE && isLackOfSpace(sink.error) ? Extraction::NO_SPACE : Extraction::FAILED;
}

Expected<const char*> extractToTemporaryFile(const ResourceEntry& entry, const char* name) {
    ResourceFileState& s = state();
    char ext[PATH_MAX];
    safeExtension(name, ext, sizeof ext);
    int number = s.counter;
    std::unique_ptr<ResourceLock> lock = newLock(true);
    if (!lock) return KW_ERROR("Out of memory !");
    int fd = createExclusive(lock->path, sizeof lock->path, "", &number, ext);
    s.counter = int(unsigned(number) + 1u);
    ArchiveError error = ArchiveError::NONE;
    if (fd >= 0) {
        Extraction done = writeEntry(entry, fd, lock, &error);
        if (done == Extraction::DONE) return pushLock(std::move(lock));
        if (done == Extraction::FAILED) return KW_ERROR("%s", archiveErrorMessage(error));
        fd = -1;  // a full disk here: the system's temporary folder may still have room
    }
    // The fallback folder takes the counter's new value, as the reader always has.
    int fallbackNumber = s.counter;
    fd = createExclusive(lock->path, sizeof lock->path, systemTemporaryFolder(), &fallbackNumber, ext);
    // Nothing was created there, so nothing may be deleted.
    if (fd < 0) {
        if (error != ArchiveError::NONE) return KW_ERROR("%s", archiveErrorMessage(error));
        return KW_ERROR("Cannot save temporary file ! (On C:\\ or in current dir)");
    }
    if (writeEntry(entry, fd, lock, &error) == Extraction::DONE) return pushLock(std::move(lock));
    return KW_ERROR("%s", archiveErrorMessage(error));
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `folder` named `part`, letter case ignored as the archive ignores it: the exact
// name when it exists, else the first listed match; empty when there is none.
std::string entryIgnoringCase(const std::string& folder, const std::string& part) {
    const std::string exact = folder.empty() ? part : folder + "/" + part;
    struct stat info;
    if (lstat(exact.c_str(), &info) == 0) return exact;
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return {};
    std::string found;
    while (dirent* entry = readdir(listing))
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = folder.empty() ? entry->d_name : folder + "/" + entry->d_name;
            break;
        }
    closedir(listing);
    return found;
}

// The file of the DATA/ tree a DATA/ name stands for, found as the archive finds its entries
// (letter case ignored, '/' and '\' alike, at most 256 characters); empty when the tree holds no
// such regular file. Names with empty, "." or ".." parts never match, so that no name can reach
// outside the tree.
std::string treeFileFor(const char* name) {
    if (strnlen(name, RESOURCE_NAME_SIZE) >= RESOURCE_NAME_SIZE) return {};
    std::vector<std::string> parts(1);
    for (const char* p = name; *p; ++p) {
        if (*p == '/' || *p == '\\')
            parts.emplace_back();
        else
            parts.back() += *p;
    }
    if (parts.size() < 2 || strcasecmp(parts[0].c_str(), "DATA") != 0) return {};
    std::string path;
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..") return {};
        path = entryIgnoringCase(path, part);
        if (path.empty()) return {};
    }
    return isRegularFile(path) ? path : std::string();
}

// A file of the DATA/ tree, handed out as it is and never deleted.
Expected<const char*> lockTreeFile(const std::string& path) {
    std::unique_ptr<ResourceLock> lock = newLock(false);
    if (!lock) return KW_ERROR("Out of memory !");
    std::snprintf(lock->path, sizeof lock->path, "%s", path.c_str());
    return pushLock(std::move(lock));
}

// A name the archive lacks is the bare file name in the current directory, or its copy where the
// reader writes; nothing else is checked on disk, the caller's own open shows whether it exists.
Expected<const char*> lockPlainFile(const char* name, bool forWriting) {
    std::unique_ptr<ResourceLock> lock = newLock(false);
    if (!lock) return KW_ERROR("Out of memory !");
    const char* bare = lastPathComponent(name);
    std::string path = forWriting ? writePath(bare) : readPath(bare);
    std::snprintf(lock->path, sizeof lock->path, "%s", path.c_str());
    return pushLock(std::move(lock));
}

}  // namespace

Expected<const char*> ResourceFile::lock(const char* name) {
    KW_TRY(openIfClosed());
    if (const ResourceEntry* entry = state().directory.find(name)) return extractToTemporaryFile(*entry, name);
    if (state().tree) {
        std::string file = treeFileFor(name);
        if (!file.empty()) return lockTreeFile(file);
    }
    return lockPlainFile(name, /*forWriting=*/false);
}

Status ResourceFile::read(const char* name, std::string& bytes) {
    bytes.clear();
    KW_TRY(openIfClosed());
    if (const ResourceEntry* entry = state().directory.find(name)) {
        const ArchiveError error = tryExtractEntry(RESOURCE_ARCHIVE_NAME, *entry, ByteSink{appendToString, &bytes});
        if (error == ArchiveError::NONE) return {};
        bytes.clear();
        return KW_ERROR("%s", archiveErrorMessage(error));
    }
    Expected<const char*> path = lock(name);
    if (!path.ok()) return path.takeError();
    const bool done = readWholeFile(*path, bytes);
    unlock(*path);
    if (done) return {};
    bytes.clear();
    return KW_ERROR("Read error !");
}

Expected<const char*> ResourceFile::lockForWriting(const char* name) {
    KW_TRY(openIfClosed());
    if (const ResourceEntry* entry = state().directory.find(name)) return extractToTemporaryFile(*entry, name);
    return lockPlainFile(name, /*forWriting=*/true);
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
    // Only an empty folder goes: one still holding a file that could not be deleted stays.
    for (const char* parent : {"", systemTemporaryFolder()}) {
        char folder[PATH_MAX];
        if (runFolder(parent, folder, sizeof folder, /*make=*/false)) rmdir(folder);
    }
}

bool ResourceFile::isOpen() { return state().open; }

bool ResourceFile::readsSourceTree() {
    struct stat info;
    if (lstat(RESOURCE_ARCHIVE_NAME, &info) == 0 || errno != ENOENT) return false;
    std::string tree = entryIgnoringCase("", "DATA");
    return !tree.empty() && isFolder(tree);
}

int ResourceFile::temporaryCounter() { return state().counter; }

void ResourceFile::setWriteForTests(std::function<ssize_t(int fd, const void* bytes, size_t size)> write) {
    gWrite = std::move(write);
}

void ResourceFile::resetForTests() {
    close();
    state().counter = 0;
    state().endedRunsRemoved = false;
}
