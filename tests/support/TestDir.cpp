/*
 * Gives a test a throwaway working folder and the helpers to fill and inspect it. TestDir makes
 * the folder, changes into it and points the debug log there, so the helpers' relative names and
 * logMessages() refer to that folder while the object lives. The destructor goes back to the
 * previous folder and deletes the tree. The current directory belongs to the whole process, so
 * tests sharing a process must run one after another.
 */
#include "support/TestDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/debug.h"

// A fatal error ends the process with exit(1) and leaves its blocks behind on purpose; a leak
// report then keeps that exit status, so death tests still see 1 (and a leak in an ordinary test
// still fails it). Only read when the program runs under LeakSanitizer.
extern "C" const char* __lsan_default_options() { return "exitcode=1"; }

namespace {
// Tests never open a real window or sound device, whoever runs them.
const bool gHeadless = [] {
    // This runs during static initialisation, before main. The last argument 0 keeps a driver that
    // the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

void removeTree(const std::string& path) {
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string child = path + "/" + name;
            struct stat st;
            // lstat does not follow links, so a link to a folder is unlinked itself and the folder
            // it points to is left alone.
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removeTree(child);
            else unlink(child.c_str());
        }
        closedir(d);
    }
    // rmdir only removes an empty folder, so it has to come after the children.
    rmdir(path.c_str());
}
}  // namespace

TestDir::TestDir() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qwtest.XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    path_ = buf.data();
    if (chdir(path_.c_str()) != 0) std::abort();
    debugSetLogPath("debug.log");
}

TestDir::~TestDir() {
    debugSetLogPath("");
    // The process leaves the folder before it is deleted, so it is not left in a directory that no
    // longer exists.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
    removeTree(path_);
    debugSetLogPath("debug.log");
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as an empty string; fileExists() tells the two cases apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> listDir(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    // readdir gives names in no fixed order; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> logMessages() {
    std::vector<std::string> lines;
    std::istringstream in(readFile("debug.log"));
    std::string line;
    while (std::getline(in, line)) {
        // "path:line: message"
        size_t first = line.find(':');
        // The search for ": " starts after the first colon, so "a.cpp:12: got: x" gives "got: x".
        // A line without that prefix is kept whole.
        size_t second = first == std::string::npos ? first : line.find(": ", first + 1);
        lines.push_back(second == std::string::npos ? line : line.substr(second + 2));
    }
    return lines;
}

bool logContains(const std::string& message) {
    auto lines = logMessages();
    return std::find(lines.begin(), lines.end(), message) != lines.end();
}

int runCommand(const std::string& commandLine, std::string* output) {
    std::string full = commandLine + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = pclose(p);
    if (output) *output = text;
    // A shell that did not exit normally, for example one killed by a signal, has no exit status
    // and gives -1.
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string binPath(const std::string& name) { return std::string(QW_BIN_DIR) + "/" + name; }
