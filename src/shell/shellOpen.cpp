#include "shell/shellOpen.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "base/debug.h"

extern char** environ;

namespace {
// Handlers started and not yet reaped; xdg-open itself ends soon after it hands over.
constexpr int MAX_CHILDREN = 64;
pid_t gChildren[MAX_CHILDREN];
int gChildCount = 0;

// The handler's output is no part of the reader's: both its streams go to /dev/null.
struct QuietStreams {
    posix_spawn_file_actions_t actions;
    bool ready = false;
    QuietStreams() {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        ready = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
                posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0;
    }
    ~QuietStreams() { posix_spawn_file_actions_destroy(&actions); }
    QuietStreams(const QuietStreams&) = delete;
    QuietStreams& operator=(const QuietStreams&) = delete;
};
}  // namespace

void reapDocumentOpeners() {
    for (int i = 0; i < gChildCount;) {
        if (waitpid(gChildren[i], nullptr, WNOHANG) != 0)
            gChildren[i] = gChildren[--gChildCount];
        else
            ++i;
    }
}

int documentOpenersRunning() { return gChildCount; }

void shellOpen(const char* text) {
    KW_LOG("Execute: [%s]", text);
    startDocumentOpener(text);
}

void startDocumentOpener(const char* text) {
    reapDocumentOpeners();
    if (gChildCount == MAX_CHILDREN) {
        KW_LOG("Too many document handlers still running: [%s] not opened", text);
        return;
    }
    // A leading '-' would read as an option of xdg-open; "./" keeps a relative path the same file.
    std::string target = text[0] == '-' ? std::string("./") + text : std::string(text);
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    QuietStreams quiet;
    pid_t pid;
    if (posix_spawnp(&pid, program, quiet.ready ? &quiet.actions : nullptr, nullptr, argv, environ) == 0)
        gChildren[gChildCount++] = pid;
}
