#include "resfs/endedRuns.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug.h"
#include "resfs/ReplacingFile.h"
#include "resfs/ResourceFile.h"

bool readRunPid(const char* digits, const char* end, pid_t* pid) {
    if (digits == end || *digits < '1' || *digits > '9' || end - digits > 9) return false;
    long value = 0;
    for (const char* p = digits; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    *pid = pid_t(value);
    return true;
}

// A real folder (never a link) of this user: only then are its files ours to make or delete.
bool isOwnFolder(int parent, const char* name) {
    struct stat info;
    return fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

namespace {

// A folder name this layer makes: the prefix and a pid, in plain decimal.
bool isRunFolderName(const char* name, pid_t* pid) {
    size_t prefix = std::strlen(TEMPORARY_FOLDER_PREFIX);
    if (std::strncmp(name, TEMPORARY_FOLDER_PREFIX, prefix) != 0) return false;
    return readRunPid(name + prefix, name + std::strlen(name), pid);
}

// Only what this layer could have made: tmp_ and digits, then nothing or a '.' and a plain
// extension, or a plain extension straight after the digits.
bool isTemporaryFileName(const char* name) {
    if (std::strncmp(name, "tmp_", 4) != 0) return false;
    const char* p = name + 4;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') ++p;
    for (; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return false;
    }
    return true;
}

bool runIsAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

bool runEnded(pid_t pid) { return pid != getpid() && !runIsAlive(pid); }

bool isOwnFile(int parent, const char* name) {
    struct stat info;
    return fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
}

// Deletes the folder of a run that ended without cleaning up, but only when everything in it is a
// plain file this layer names; a folder holding anything else is left whole.
void removeEndedRunFolder(int parent, const char* parentName, const char* name) {
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    std::vector<std::string> files;
    bool onlyOurs = true;
    while (dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        struct stat info;
        if (!isTemporaryFileName(entry->d_name) || fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            onlyOurs = false;
            break;
        }
        files.push_back(entry->d_name);
    }
    if (onlyOurs) {
        for (const std::string& file : files) unlinkat(fd, file.c_str(), 0);
        if (unlinkat(parent, name, AT_REMOVEDIR) == 0)
            KW_LOG("LOG: Removed the temporary files of an ended run [%s/%s]", parentName, name);
    }
    closedir(folder);
}

}  // namespace

void removeEndedRunLeftovers(const char* parentName) {
    int parent = open(parentName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    int listingFd = dup(parent);
    DIR* listing = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
    if (!listing) {
        if (listingFd >= 0) ::close(listingFd);
        ::close(parent);
        return;
    }
    std::vector<std::string> ended;
    std::vector<std::string> parts;
    while (dirent* entry = readdir(listing)) {
        pid_t pid = 0;
        if (isRunFolderName(entry->d_name, &pid) && runEnded(pid) && isOwnFolder(parent, entry->d_name))
            ended.push_back(entry->d_name);
        else if (isReplacingTemporaryName(entry->d_name, &pid) && runEnded(pid) && isOwnFile(parent, entry->d_name))
            parts.push_back(entry->d_name);
    }
    closedir(listing);
    for (const std::string& name : ended) removeEndedRunFolder(parent, parentName, name.c_str());
    for (const std::string& name : parts)
        if (unlinkat(parent, name.c_str(), 0) == 0)
            KW_LOG("LOG: Removed the unfinished file of an ended run [%s/%s]", parentName, name.c_str());
    ::close(parent);
}
