// The editors' tool is a set of subcommands; each file cmd_*.cpp registers its own.
#pragma once

struct ToolCommand {
    const char* name;
    const char* usage;  // the arguments, for the usage text
    int (*run)(int argc, char** argv);  // argv[0] is the subcommand's first argument
    ToolCommand(const char* name, const char* usage, int (*run)(int, char**));
};

// Prints the usage line of one subcommand to standard error and returns 2.
int usageError(const char* name);

// A whole decimal number in an argument, as strtol reads it (leading blanks and a sign allowed,
// nothing after it), from `low` to `high`. False, with `value` untouched, for anything else.
bool parseWholeNumber(const char* text, int low, int high, int& value);
