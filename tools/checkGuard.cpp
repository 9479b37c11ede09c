#include "checkGuard.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "base/debug.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceFile.h"

namespace {

// A stream the reader had open when it made an error: what it held and where it stood.
struct OpenAtError {
    std::string bytes;
    long position;
};

// What the streams of the step stood at when the error was made, innermost first.
struct ErrorScene {
    std::string message;
    const char* file = "?";
    int line = 0;
    std::vector<OpenAtError> streams;
};

bool gInStep = false;
std::set<FILE*> gOpenBefore;      // streams open before the step began are not the step's
std::vector<ErrorScene> gScenes;  // every error the step made, oldest first

void noteScene(const Error& error);

// The length of one step: the errors made in it are noted, and nothing of it is kept afterwards.
class StepScope {
public:
    StepScope() {
        assert(!gInStep && "steps do not nest");
        for (const OpenStream& open : openReadStreams()) gOpenBefore.insert(open.file);
        gInStep = true;
        setErrorObserver(noteScene);
    }
    ~StepScope() {
        setErrorObserver(nullptr);
        gInStep = false;
        gOpenBefore.clear();
        gScenes.clear();
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;
};

bool readPath(const char* path, std::string& bytes) {
    FileHandle file(std::fopen(path, "rb"));  // the checker's own read: not one of the reader's streams
    if (!file) return false;
    bytes.clear();
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) bytes.append(chunk, got);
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

// Runs while the error is made, before the holders on the way up close the streams and give back
// (and delete) the temporary files they read.
void noteScene(const Error& error) {
    if (!gInStep) return;
    ErrorScene scene{error.message, error.file, error.line, {}};
    const std::vector<OpenStream>& streams = openReadStreams();
    for (size_t i = streams.size(); i-- > 0;) {
        if (gOpenBefore.count(streams[i].file)) continue;
        OpenAtError open;
        open.position = std::ftell(streams[i].file);
        if (readPath(streams[i].path.c_str(), open.bytes)) scene.streams.push_back(std::move(open));
    }
    gScenes.push_back(std::move(scene));
}

// The scene of the error the step handed back: the last one made with its message and position.
ErrorScene* sceneOf(const Error& error) {
    for (size_t i = gScenes.size(); i-- > 0;)
        if (gScenes[i].line == error.line && std::strcmp(gScenes[i].file, error.file) == 0 &&
            gScenes[i].message == error.message)
            return &gScenes[i];
    return nullptr;
}

// The innermost stream of the scene whose bytes are those of a subject.
void locate(const std::vector<std::string>& subjects, const ErrorScene& scene, StepFailure& failure) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : subjects) {
        std::string bytes;
        if (readDataFile(name, bytes)) contents.emplace(name, std::move(bytes));
    }
    for (const OpenAtError& open : scene.streams)
        for (const auto& [name, subjectBytes] : contents)
            if (subjectBytes == open.bytes) {
                failure.file = name;
                failure.line = lineAt(open.bytes, open.position);
                return;
            }
}

}  // namespace

bool runStep(const std::function<Status()>& step, const std::vector<std::string>& subjects, StepFailure& failure) {
    Status status;
    std::optional<ErrorScene> scene;
    {
        StepScope scope;
        status = step();
        if (status.ok()) return true;
        if (ErrorScene* made = sceneOf(status.error())) scene = std::move(*made);
    }
    // Outside the step: finding the subjects' bytes locks them again, and that is not the step's.
    failure = StepFailure{};
    failure.message = asOneLine(status.error().message);
    if (scene) locate(subjects, *scene, failure);
    return false;
}

bool readDataFile(const std::string& name, std::string& bytes) {
    // A broken archive entry, or one that cannot be read: the step that loads it says why.
    return ResourceFile::read(name.c_str(), bytes).ok();
}
