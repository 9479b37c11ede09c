// Debug services: the log, fatal errors, the accounted zero-filling allocator and file-name comparison.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Error.h"

// A report always records its source position first; these macros make that one step.
#define KW_LOG(...) ::kwLogAt(__FILE__, __LINE__, __VA_ARGS__)
#define KW_MALLOC(size) ::mallocDebug((size), __LINE__, __FILE__)
#define KW_FREE(ptr) ::freeDebug((ptr), __LINE__, __FILE__)

// A message as one report line: its own leading and trailing line breaks dropped, the inner ones
// made blanks (as the log and the fatal stop write it).
std::string asOneLine(std::string text);

// Records the position of the next report.
void debugLineSet(int line);
void debugFileSet(const char* file);
// Writes one log line tagged with the recorded position.
void kwLogger(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void kwLogAt(const char* file, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// The fatal stop of a program that met `error`: its message goes to the log (tagged with the
// error's own position) and to standard error, then the process ends with exit(1), so the exit
// handlers run (the file-access layer deletes its temporary files).
[[noreturn]] void fatalStop(const Error& error);
// For a program's driver that ends on any error (the reader's start-up and frame driver, the
// tool's subcommands, the set-up of a benchmark or a test): the value, or the fatal stop.
inline void orFatal(Status status) {
    if (!status.ok()) fatalStop(status.error());
}
template <class T>
T orFatal(Expected<T> outcome) {
    if (!outcome.ok()) fatalStop(outcome.error());
    return std::move(outcome.value());
}
// The allocator's own stop, for a request it cannot meet (out of memory, a picture too large to
// address): exhaustion, not broken data, so it ends the program where it is met.
[[noreturn]] void kwFatalAt(const char* file, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Zero-filled block accounted to (file, line); freed with freeDebug.
void* mallocDebug(int size, int line, const char* file);
void freeDebug(void* block, int line, const char* file);
// Debug blocks owned by a scope: DebugBlock<T> for one record, DebugBlock<T[]> for an array, freed
// with KW_FREE when the owner goes unless release() handed the block on.
struct DebugFree {
    void operator()(void* block) const { KW_FREE(block); }
};
template <class T>
using DebugBlock = std::unique_ptr<T, DebugFree>;
// Logs every block of mallocDebug that was never freed.
void FinalAllocRaport();
// Number of blocks from mallocDebug still alive (for tests and tools).
int debugLiveBlocks();

// 0 when both names denote the same file: letter case ignored, '/' and '\' alike.
int fnamecmp(const char* a, const char* b);

// Where the log goes; "debug.log" in the current directory unless a test or tool changes it.
// An empty path turns the log off. A log over 1 MB when it is opened is first renamed to
// "<path>.1" (replacing an older one), so the log never grows without end.
void debugSetLogPath(const char* path);
// Fatal errors normally also print to standard error; the tool can keep that and drop the
// source position there.
void debugSetFatalHook(void (*hook)(const char* message));
