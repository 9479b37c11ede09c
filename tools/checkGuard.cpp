#include "checkGuard.h"

#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>

#include "base/debug.h"
#include "resfs/ResourceFile.h"

// The tool links with --wrap=fopen,--wrap=fclose: while a step runs, every stream the reader's
// code opens for reading is noted, so that a fatal error can tell which file and line the reader
// was at, and the streams it left open can be closed. Streams opened for writing (the debug log,
// the links history) are never touched.
extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* file);

namespace {

struct OpenStream {
    FILE* file;
    std::string path;
};

jmp_buf gEscape;
bool gArmed = false;
std::string gMessage;
std::vector<OpenStream> gOpen;  // oldest first

void escape(const char* message) {
    if (!gArmed) {
        // Outside a step the tool ends as it always does: the bare message, then exit(1).
        std::fprintf(stderr, "%s\n", message);
        return;
    }
    gMessage = message;
    gArmed = false;
    longjmp(gEscape, 1);
}

void printFatal(const char* message) { std::fprintf(stderr, "%s\n", message); }

bool readPath(const char* path, std::string& bytes) {
    FILE* file = __real_fopen(path, "rb");
    if (!file) return false;
    bytes.clear();
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    __real_fclose(file);
    return true;
}

// The line a stream stands in: the line just read, or the one being read (1 at the start).
int lineAt(const std::string& bytes, long position) {
    if (position < 0) return 0;
    size_t end = std::min(size_t(position), bytes.size());
    int line = 0;
    for (size_t i = 0; i < end; ++i)
        if (bytes[i] == '\n') ++line;
    if (end > 0 && bytes[end - 1] != '\n') ++line;
    return line > 0 ? line : 1;
}

// The innermost stream opened since `first` whose bytes are those of a subject.
void locate(const std::vector<std::string>& subjects, size_t first, StepFailure& failure) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : subjects) {
        std::string bytes;
        if (readDataFile(name, bytes)) contents.emplace(name, std::move(bytes));
    }
    for (size_t i = gOpen.size(); i-- > first;) {
        std::string bytes;
        if (!readPath(gOpen[i].path.c_str(), bytes)) continue;
        for (const auto& [name, subjectBytes] : contents)
            if (subjectBytes == bytes) {
                failure.file = name;
                failure.line = lineAt(bytes, std::ftell(gOpen[i].file));
                return;
            }
    }
}

// Runs `step` with fatal errors jumping back here; true when it ran through. After a fatal error
// gMessage holds the message and the streams the step opened stay listed from their old count on.
bool runArmed(const std::function<void()>& step) {
    assert(!gArmed && "steps do not nest");
    const size_t first = gOpen.size();
    gArmed = true;
    if (setjmp(gEscape) != 0) return false;
    step();
    gArmed = false;
    gOpen.erase(gOpen.begin() + long(first), gOpen.end());  // what a finished step keeps open is its own
    return true;
}

void closeFrom(size_t first) {
    while (gOpen.size() > first) {
        __real_fclose(gOpen.back().file);
        gOpen.pop_back();
    }
}

}  // namespace

extern "C" FILE* __wrap_fopen(const char* path, const char* mode) {
    FILE* file = __real_fopen(path, mode);
    if (file && gArmed && mode && mode[0] == 'r') gOpen.push_back({file, path});
    return file;
}

extern "C" int __wrap_fclose(FILE* file) {
    for (size_t i = gOpen.size(); i-- > 0;)
        if (gOpen[i].file == file) {
            gOpen.erase(gOpen.begin() + long(i));
            break;
        }
    return __real_fclose(file);
}

void startGuard() { debugSetFatalHook(escape); }

void stopGuard() {
    debugSetFatalHook(printFatal);
    gOpen.clear();
}

bool runStep(const std::function<void()>& step, const std::vector<std::string>& subjects, StepFailure& failure) {
    const size_t first = gOpen.size();
    if (runArmed(step)) return true;
    failure = StepFailure{};
    failure.message = gMessage;
    locate(subjects, first, failure);
    closeFrom(first);
    return false;
}

bool readDataFile(const std::string& name, std::string& bytes) {
    const size_t first = gOpen.size();
    bool read = false;
    if (runArmed([&] {
            const char* path = orFatal(ResourceFile::lock(name.c_str()));
            read = readPath(path, bytes);
            ResourceFile::unlock(path);
        }))
        return read;
    // A broken archive entry, or one that cannot be extracted: the step that loads it says why.
    closeFrom(first);
    return false;
}
