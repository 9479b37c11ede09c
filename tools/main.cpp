// quillwort-tool: the magazine editors' tool. Runs in a magazine folder and resolves DATA/ names
// exactly as the reader does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ToolCommand.h"
#include "base/debug.h"

namespace {
// A fixed table, not a vector: the registrations run before main and must leave no block behind
// that the reader's own count (the shot subcommand runs the whole reader) would report.
constexpr int MAX_COMMANDS = 64;

struct CommandTable {
    const ToolCommand* entries[MAX_COMMANDS] = {};
    int count = 0;
    const ToolCommand* const* begin() const { return entries; }
    const ToolCommand* const* end() const { return entries + count; }
};

CommandTable& commands() {
    static CommandTable table;
    return table;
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
    CommandTable& table = commands();
    if (table.count < MAX_COMMANDS) table.entries[table.count++] = this;
}

int usageError(const char* name) {
    for (const ToolCommand* c : commands())
        if (std::strcmp(c->name, name) == 0) std::fprintf(stderr, "usage: quillwort-tool %s %s\n", c->name, c->usage);
    return 2;
}

bool parseWholeNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || number < low || number > high) return false;
    value = int(number);
    return true;
}

int main(int argc, char** argv) {
    debugSetFatalHook(printFatal);
    if (argc < 2) return printUsage();
    for (const ToolCommand* c : commands())
        if (std::strcmp(c->name, argv[1]) == 0) return c->run(argc - 2, argv + 2);
    std::fprintf(stderr, "quillwort-tool: unknown subcommand '%s'\n", argv[1]);
    return printUsage();
}
