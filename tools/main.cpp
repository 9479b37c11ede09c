// quillwort-tool: the magazine editors' tool. Runs in a magazine folder and resolves DATA/ names
// exactly as the reader does.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ToolCommand.h"
#include "base/debug.h"
#include "quillwortVersion.h"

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

void listCommands(FILE* out) {
    std::fprintf(out, "usage: quillwort-tool [-C DIR] SUBCOMMAND ...\n");
    for (const ToolCommand* c : commands()) std::fprintf(out, "  quillwort-tool %s %s\n", c->name, c->usage);
}

int printUsage() {
    listCommands(stderr);
    return 2;
}

// "-C DIR" before the subcommand: the tool works in DIR, as if started there. Moves argv past it;
// false, with a message, when DIR cannot be entered.
bool enterFolderOption(int& argc, char**& argv) {
    if (argc < 2 || std::strcmp(argv[1], "-C") != 0) return true;
    if (argc < 3) return false;
    if (chdir(argv[2]) != 0) {
        std::fprintf(stderr, "quillwort-tool: cannot enter [%s]: %s\n", argv[2], std::strerror(errno));
        return false;
    }
    argc -= 2;
    argv += 2;
    return true;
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
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quillwort-tool %s\n", QUILLWORT_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        listCommands(stdout);
        return 0;
    }
    if (!enterFolderOption(argc, argv)) return printUsage();
    if (argc < 2) return printUsage();
    for (const ToolCommand* c : commands())
        if (std::strcmp(c->name, argv[1]) == 0) return c->run(argc - 2, argv + 2);
    std::fprintf(stderr, "quillwort-tool: unknown subcommand '%s'\n", argv[1]);
    return printUsage();
}
