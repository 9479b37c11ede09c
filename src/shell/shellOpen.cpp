#include "shell/shellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "base/debug.h"

extern char** environ;

namespace {
// Handlers started earlier and not yet reaped; xdg-open itself ends soon after it hands over.
constexpr int MAX_CHILDREN = 16;
pid_t gChildren[MAX_CHILDREN];
int gChildCount = 0;

void reapFinishedChildren() {
    for (int i = 0; i < gChildCount;) {
        if (waitpid(gChildren[i], nullptr, WNOHANG) != 0)
            gChildren[i] = gChildren[--gChildCount];
        else
            ++i;
    }
}
}  // namespace

void shellOpen(const char* text) {
    KW_LOG("Execute: [%s]", text);
    startDocumentOpener(text);
}

void startDocumentOpener(const char* text) {
    reapFinishedChildren();
    // A leading '-' would read as an option of xdg-open; "./" keeps a relative path the same file.
    std::string target = text[0] == '-' ? std::string("./") + text : std::string(text);
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0 && gChildCount < MAX_CHILDREN)
        gChildren[gChildCount++] = pid;
}
