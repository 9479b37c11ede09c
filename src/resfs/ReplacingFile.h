// A file written under a temporary name beside its final one and renamed into place once whole, so
// that a write cut short (a full disk, a crash) leaves the previous version, or no file, instead of
// an empty or half file.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

class ReplacingFile {
public:
    // Creates a fresh temporary file in the folder of `path` (mode 0666 less the umask, as fopen
    // would). The holder is empty when that fails; nothing is logged then and `path` is untouched.
    static ReplacingFile create(const std::string& path);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Without a successful commit() the temporary is closed and removed; `path` stays as it was.
    ~ReplacingFile();

    // The stream to write to; null in an empty holder.
    FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Closes the temporary and renames it over `path`. When a write, the close or the rename
    // failed, logs "WARNING: Cannot write [path] [error=N]", removes the temporary and returns false.
    // The holder is empty afterwards.
    bool commit();

private:
    ReplacingFile() = default;
    void discard();
    std::string path_;  // the final name
    std::string temporaryPath_;
    FILE* file_ = nullptr;
};

// Whether `name` (a bare file name) is one ReplacingFile gives its temporaries:
// "<final name>.part<pid>_<n>"; the pid of the run that made it goes to `pid`.
bool isReplacingTemporaryName(const char* name, pid_t* pid);

// For tests: turns the temporary's descriptor into the stream written to (the default is
// fdopen(fd, "wb")); a test can hand back a stream whose writes fail, as on a full disk. The hook
// owns `fd`. An empty function restores the default.
void setReplacingFileStreamHook(std::function<FILE*(int fd)> hook);
// For tests: runs `hook` in commit() once the temporary is written and closed, just before it is
// renamed into place (a test can end the process there, as a kill would). Empty: nothing.
void setReplacingFileBeforeRenameHook(std::function<void()> hook);
