/*
 * Writes the log, stops the program on fatal errors and keeps a linked list of the debug blocks
 * still in use. kwLogAt, kwFatalAt and fatalStop first store a file and line in shared variables,
 * and writeLine then tags the message with them; kwLogger reuses whatever position was stored
 * last. The log file is opened by the first line written and stays open until the path is set
 * again.
 */
#include "base/debug.h"

#include <sys/stat.h>

#include <cstdint>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string gLogPath = "debug.log";
FILE* gLog = nullptr;
// Set after one failed open, so later lines are dropped without another try until debugSetLogPath
// clears it.
bool gLogFailed = false;
// Only the pointer is kept, so the string has to outlive later reports, as __FILE__ literals do.
const char* gFile = "?";
int gLine = 0;
void (*gFatalHook)(const char*) = nullptr;

// Every debug block carries this header in front of it; the live blocks form a list, newest
// first, so that the final report can name each leak. 32 bytes keep the block 16-byte aligned.
struct alignas(16) BlockHeader {
    BlockHeader* prev;
    BlockHeader* next;
    const char* file;
    int line;
    int size;
};
static_assert(sizeof(BlockHeader) == 32);

BlockHeader* gBlocks = nullptr;
int gLiveBlocks = 0;

// A log that has grown past this by the time it is opened is set aside as "<log>.1" (one older copy
// only), so the log of many sessions stays near this size instead of growing forever.
constexpr long LOG_ROTATE_BYTES = 1024L * 1024L;

void setAsideLargeLog(const std::string& path) {
    struct stat st;
    // A missing log, or one that is not a regular file (a device, say), is left alone; exactly
    // 1048576 bytes is still small enough to stay.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= LOG_ROTATE_BYTES) return;
    std::rename(path.c_str(), (path + ".1").c_str());
}

FILE* logFile() {
    if (gLog || gLogFailed || gLogPath.empty()) return gLog;
    setAsideLargeLog(gLogPath);
    gLog = std::fopen(gLogPath.c_str(), "a");
    if (!gLog) gLogFailed = true;
    return gLog;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(size_t(n));
    return out;
}

void writeLine(const std::string& message) {
    FILE* f = logFile();
    if (!f) return;
    const std::string text = asOneLine(message);
    std::fprintf(f, "%s:%i: %s\n", gFile, gLine, text.c_str());
    // Flushed line by line, so a crash soon after does not lose the line in the stdio buffer.
    std::fflush(f);
}

[[noreturn]] void fatal(const std::string& message) {
    writeLine(message);
    const std::string text = asOneLine(message);
    // The hook replaces the print to standard error, not the exit, and gets the text without its
    // position.
    if (gFatalHook) {
        gFatalHook(text.c_str());
    } else {
        std::fprintf(stderr, "%s:%i: %s\n", gFile, gLine, text.c_str());
    }
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace

std::string asOneLine(std::string text) {
    size_t b = text.find_first_not_of("\r\n");
    if (b == std::string::npos) return "";
    size_t e = text.find_last_not_of("\r\n");
    text = text.substr(b, e - b + 1);
    // Each break character becomes its own blank, so A, CR, LF, B comes out with two blanks.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

void debugLineSet(int line) { gLine = line; }
void debugFileSet(const char* file) { gFile = file ? file : "?"; }

void kwLogger(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    writeLine(message);
}

void kwLogAt(const char* file, int line, const char* fmt, ...) {
    debugLineSet(line);
    debugFileSet(file);
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    writeLine(message);
}

void kwFatalAt(const char* file, int line, const char* fmt, ...) {
    debugLineSet(line);
    debugFileSet(file);
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    fatal(message);
}

void fatalStop(const Error& error) {
    debugLineSet(error.line);
    debugFileSet(error.file);
    fatal(error.message);
}

void* mallocDebug(int size, int line, const char* file) {
    size_t bytes = size > 0 ? size_t(size) : 0;
    // Zeroing also leaves prev null, which marks the head of the list. A size of zero or less
    // still gets a header, so the result is never null.
    auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
    if (!h) kwFatalAt(file, line, "Out of memory ! [%i bytes]", size);
    h->file = file;
    h->line = line;
    h->size = size;
    h->next = gBlocks;
    if (gBlocks) gBlocks->prev = h;
    gBlocks = h;
    ++gLiveBlocks;
    return h + 1;
}

void freeDebug(void* block, int line, const char* file) {
    if (!block) return;
    (void)line;
    (void)file;
    // The header sits right in front of the block, so only pointers from mallocDebug may come
    // here.
    auto* h = static_cast<BlockHeader*>(block) - 1;
    if (h->prev)
        h->prev->next = h->next;
    else
        gBlocks = h->next;
    if (h->next) h->next->prev = h->prev;
    --gLiveBlocks;
    std::free(h);
}

void FinalAllocRaport() {
    for (BlockHeader* h = gBlocks; h; h = h->next)
        kwLogAt(h->file, h->line, "LEAK: debug block of %i bytes never freed", h->size);
    KW_LOG("Debug allocator: %i block(s) still allocated", gLiveBlocks);
}

int debugLiveBlocks() { return gLiveBlocks; }

int fnamecmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // The cast is needed because toupper is undefined for negative char values other than EOF.
        int ca = std::toupper(static_cast<unsigned char>(*a));
        int cb = std::toupper(static_cast<unsigned char>(*b));
        if (ca == '\\') ca = '/';
        if (cb == '\\') cb = '/';
        // The folded characters decide: "a\B" equals "A/b", and a name that is the beginning of
        // the other sorts first, its final 0 being smaller.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

void debugSetLogPath(const char* path) {
    if (gLog) std::fclose(gLog);
    gLog = nullptr;
    gLogFailed = false;
    gLogPath = path ? path : "";
}

void debugSetFatalHook(void (*hook)(const char*)) { gFatalHook = hook; }
