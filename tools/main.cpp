// quillwort-tool: the magazine editors' tool. Runs in a magazine folder and resolves DATA/ names
// exactly as the reader does.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ToolCommand.h"
#include "base/debug.h"

namespace {
std::vector<const ToolCommand*>& commands() {
    static std::vector<const ToolCommand*> list;
    return list;
}

// A fatal error in the tool prints the bare message, as an editor wants to read it.
void printFatal(const char* message) { std::fprintf(stderr, "%s\n", message); }

int printUsage() {
    std::fprintf(stderr, "usage: quillwort-tool SUBCOMMAND ...\n");
    for (const ToolCommand* c : commands()) std::fprintf(stderr, "  quillwort-tool %s %s\n", c->name, c->usage);
    return 2;
}
}  // namespace

ToolCommand::ToolCommand(const char* n, const char* u, int (*r)(int, char**)) : name(n), usage(u), run(r) {
    commands().push_back(this);
}

int usageError(const char* name) {
    for (const ToolCommand* c : commands())
        if (std::strcmp(c->name, name) == 0) std::fprintf(stderr, "usage: quillwort-tool %s %s\n", c->name, c->usage);
    return 2;
}

int main(int argc, char** argv) {
    debugSetFatalHook(printFatal);
    if (argc < 2) return printUsage();
    for (const ToolCommand* c : commands())
        if (std::strcmp(c->name, argv[1]) == 0) return c->run(argc - 2, argv + 2);
    std::fprintf(stderr, "quillwort-tool: unknown subcommand '%s'\n", argv[1]);
    return printUsage();
}
