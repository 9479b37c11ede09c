// The reader's command line, and the move into the magazine it names before the start.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/debug.h"
#include "quillwortVersion.h"
#include "resfs/magazineFolder.h"
#include "resfs/writeFolder.h"
#include "shell/reader.h"

namespace {

// "N" from 1 to MAX_SCALE, or "auto" (0).
bool parseScale(const char* text, int& scale) {
    // "auto" is stored as 0, which only the word can give: a typed "0" goes on to strtol and fails
    // the lower bound below.
    if (std::strcmp(text, "auto") == 0) {
        scale = 0;
        return true;
    }
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // No digits at all leaves end at text, and "4x" leaves it on the x. A number too big for long
    // comes back as LONG_MAX or LONG_MIN, which the range test refuses, so the cast to int below
    // cannot lose anything. On failure scale keeps its old value.
    if (end == text || *end != 0 || value < 1 || value > MAX_SCALE) return false;
    scale = int(value);
    return true;
}

void printHelp() {
    std::printf(
        "usage: quillwort [--scale N|auto] [MAGAZINE]\n"
        "Reads an electronic magazine: MAGAZINE is its folder (with data.rs or loose files) or its data.rs;\n"
        "without one, the magazine in the current folder, else the demo magazine.\n"
        "  --scale N|auto  the window N times larger (1 to %d; or QUILLWORT_SCALE), auto: as large as fits\n"
        "  --help          this text\n"
        "  --version       the version\n",
        MAX_SCALE);
}

// The result is always false, so that a caller can print the message and fail with one return.
bool usage() {
    std::fprintf(stderr, "usage: quillwort [--scale N|auto] [MAGAZINE]   (N from 1 to %d; or QUILLWORT_SCALE)\n",
                 MAX_SCALE);
    return false;
}

// A relative QUILLWORT_INPUT_SCRIPT is made absolute before the reader changes folder.
void keepInputScriptPath() {
    const char* script = std::getenv("QUILLWORT_INPUT_SCRIPT");
    // Unset, empty and already absolute values need no change.
    if (!script || !*script || script[0] == '/') return;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(script, error);
    // The last argument lets setenv replace the existing value. If the absolute path cannot be
    // worked out, the variable stays as it was.
    if (!error) setenv("QUILLWORT_INPUT_SCRIPT", absolute.c_str(), 1);
}

}  // namespace

bool readReaderArguments(int argc, char** argv, ReaderOptions& options) {
    // The environment is read first, so that a --scale among the arguments overwrites it. An empty
    // variable counts as unset.
    const char* fromEnvironment = std::getenv("QUILLWORT_SCALE");
    if (fromEnvironment && *fromEnvironment && !parseScale(fromEnvironment, options.scale)) {
        std::fprintf(stderr, "quillwort: QUILLWORT_SCALE must be a number from 1 to %d or auto\n", MAX_SCALE);
        return false;
    }
    bool magazineGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0) {
            // The comparison above leaves two possible strings, so the first letter after the
            // dashes tells them apart.
            if (arg[2] == 'h')
                printHelp();
            else
                std::printf("quillwort %s\n", QUILLWORT_VERSION);
            options.answered = true;
            return true;
        }
        // A missing or bad number makes this test fail, and the argument then falls through to the
        // '-' test below: "--scale 17" ends in usage(), and so does a last "--scale" with nothing
        // after it.
        if (std::strcmp(arg, "--scale") == 0 && i + 1 < argc && parseScale(argv[i + 1], options.scale)) {
            ++i;
            continue;
        }
        // "--" ends the options, so that a magazine whose name starts with '-' can be named.
        if (std::strcmp(arg, "--") == 0 && i + 2 == argc && !magazineGiven)
            arg = argv[++i];
        else if (arg[0] == '-' || magazineGiven)
            return usage();
        // Reached by a plain name or by the one after "--". A second name ends in usage() because
        // magazineGiven is then set.
        options.magazine = arg;
        magazineGiven = true;
    }
    return true;
}

bool enterMagazine(const ReaderOptions& options, const char* programPath) {
    // Stays empty when the current folder already holds a magazine; the chdir below is then
    // skipped.
    std::string folder;
    if (!options.magazine.empty()) {
        folder = magazineFolderOf(options.magazine);
        if (folder.empty() || !holdsMagazine(folder)) {
            std::fprintf(stderr, "quillwort: [%s] is no magazine (a folder with data.rs or index.art, or a data.rs)\n",
                         options.magazine.c_str());
            return false;
        }
    } else if (!holdsMagazine(".")) {
        folder = shippedDemoFolder(programPath);
        if (folder.empty()) {
            std::fprintf(stderr, "quillwort: no magazine in this folder, and the demo magazine is not installed\n");
            return false;
        }
        std::fprintf(stderr, "quillwort: no magazine in this folder, opening the demo magazine [%s]\n", folder.c_str());
    }
    // Paths given for the start folder keep meaning what they meant there.
    keepInputScriptPath();
    // The script path has to be made absolute before this call, since a relative one would
    // afterwards be looked up in the magazine's folder.
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "quillwort: cannot enter [%s]: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    // Set last, so that a failed move leaves the log path as it was.
    debugSetLogPath(writePath("debug.log").c_str());
    return true;
}
