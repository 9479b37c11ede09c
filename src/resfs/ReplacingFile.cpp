#include "resfs/ReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/debug.h"
#include "resfs/endedRuns.h"
#include "resfs/fileWritten.h"

namespace {

// Names tried for the temporary before giving up: each is taken only when free.
constexpr int TEMPORARY_NAME_TRIES = 100;

constexpr const char* PART_MARK = ".part";

std::function<FILE*(int fd)> gStreamHook;
std::function<void()> gBeforeRenameHook;

FILE* openStream(int fd) {
    if (gStreamHook) return gStreamHook(fd);
    FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

}  // namespace

void setReplacingFileStreamHook(std::function<FILE*(int fd)> hook) { gStreamHook = std::move(hook); }

void setReplacingFileBeforeRenameHook(std::function<void()> hook) { gBeforeRenameHook = std::move(hook); }

bool isReplacingTemporaryName(const char* name, pid_t* pid) {
    const char* mark = nullptr;
    for (const char* p = std::strstr(name, PART_MARK); p; p = std::strstr(p + 1, PART_MARK)) mark = p;
    if (!mark || mark == name) return false;
    const char* digits = mark + std::strlen(PART_MARK);
    const char* underscore = std::strchr(digits, '_');
    if (!underscore || !readRunPid(digits, underscore, pid)) return false;
    // The attempt number: plain decimal below the number of names create() tries.
    const char* n = underscore + 1;
    size_t length = std::strlen(n);
    if (length == 0 || length > 2 || (length == 2 && n[0] == '0')) return false;
    for (const char* p = n; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return std::atoi(n) < TEMPORARY_NAME_TRIES;
}

ReplacingFile ReplacingFile::create(const std::string& path) {
    ReplacingFile out;
    // Same folder as the final name, so that the rename never crosses file systems; the process id
    // keeps two runs in one folder apart.
    for (int n = 0; n < TEMPORARY_NAME_TRIES; ++n) {
        std::string candidate = path + PART_MARK + std::to_string(getpid()) + "_" + std::to_string(n);
        int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return out;
        }
        out.file_ = openStream(fd);
        if (!out.file_) {
            unlink(candidate.c_str());
            return out;
        }
        out.path_ = path;
        out.temporaryPath_ = std::move(candidate);
        return out;
    }
    return out;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : path_(std::move(other.path_)), temporaryPath_(std::move(other.temporaryPath_)), file_(other.file_) {
    other.file_ = nullptr;
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    unlink(temporaryPath_.c_str());
}

bool ReplacingFile::commit() {
    if (!file_) return false;
    // A write error stays flagged on the stream; the close flushes what is buffered and reports
    // its own.
    bool written = !std::ferror(file_);
    bool closed = std::fclose(file_) == 0;
    int error = errno;
    file_ = nullptr;
    if (written && closed) {
        if (gBeforeRenameHook) gBeforeRenameHook();
        if (std::rename(temporaryPath_.c_str(), path_.c_str()) == 0) {
            noteFileWritten(path_.c_str());
            return true;
        }
        error = errno;
    }
    unlink(temporaryPath_.c_str());
    KW_LOG("WARNING: Cannot write [%s] [error=%i]", path_.c_str(), error);
    return false;
}
