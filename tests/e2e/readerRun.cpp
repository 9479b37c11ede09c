/*
 * Turns a test's script text into a shell command that runs the reader or the shot tool in the
 * current folder, and hands back exit status and output. prepareRunFolder has to come before
 * runProgram, which points TMPDIR and PATH at the folders it makes; packFixtureMagazine comes
 * after the fixture files are written, since it moves what it finds. Callers join the small script
 * builders' strings into one script. What a run leaves behind is then read from the same folder
 * and from its TMPDIR.
 */
#include "readerRun.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "resfs/ResourceFile.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace {

const char* const RUN_TMPDIR = "tmpdir";

// The folder of DATA/ each fixture file is asked for in.
const char* dataFolderOf(const std::string& name) {
    // The length is compared first, because the subtraction would wrap round for a name shorter
    // than the tail.
    auto ends = [&](const char* tail) {
        std::string t = tail;
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    if (ends(".art")) return "arts";
    if (ends(".ttf") || ends(".fnt")) return "fonts";
    // Has to stand before the general .png rule below, which would send this picture to panels.
    if (name == "picture.png") return "pix";
    for (const char* config : {"fonts.txt", "panels.txt", "msx.txt", "search.lst", "search.txt", "iart.cfg",
                               "keydefs.cfg"})
        if (name == config) return "configs";
    if (ends(".png") || ends(".jpg") || ends(".gif") || ends(".pan")) return "panels";
    // Null tells packFixtureMagazine to leave the file where it is, as with doc.txt.
    return nullptr;
}

}  // namespace

void prepareRunFolder() {
    mkdir(RUN_TMPDIR, 0700);
    mkdir("bin", 0700);
    // Each call appends one line, so a test can see both which documents were opened and how
    // often.
    writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> opened.txt\n");
    chmod("bin/xdg-open", 0700);
}

RunResult runProgram(const std::string& script, const RunOptions& options) {
    writeFile("script.txt", script);
    std::string cwd = std::filesystem::current_path().string();
    // PATH may be unset, and a null pointer must not be joined to a string.
    const char* path = std::getenv("PATH");
    // Presenting waits for no display refresh: nobody watches a headless run.
    std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_SYNC_TO_VBLANK=0 TMPDIR='" + cwd +
                      "/" + RUN_TMPDIR + "' PATH='" + cwd + "/bin:" + (path ? path : "/usr/bin:/bin") + "'";
    if (!options.leakCheck) env += " ASAN_OPTIONS=detect_leaks=0";
    if (!options.env.empty()) env += " " + options.env;
    std::string command;
    if (options.program == Program::READER) {
        command = "QUILLWORT_INPUT_SCRIPT=script.txt " + binPath("quillwort");
    } else {
        mkdir("shots", 0700);
        command = binPath("quillwort-tool") + " shot script.txt shots";
        if (options.depth) command += " --depth " + std::to_string(options.depth);
    }
    RunResult result;
    // options.shell stands before env, so when it ends in "exec" the shell becomes the program and
    // keeps its pid; that is how "$$" in a kill command names the reader itself. The variables are
    // set by env and so are not seen by the shell words in front of it.
    result.status = runCommand(options.shell + " env " + env + " " + command, &result.output);
    return result;
}

std::string sanitizerReport(const std::string& output) {
    // The order of this list decides, not the position in the output: an AddressSanitizer error is
    // returned even if a "runtime error:" line was printed earlier.
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
        size_t at = output.find(mark);
        if (at == std::string::npos) continue;
        size_t start = output.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        // The whole line is returned, with what precedes the mark. If no newline follows, the
        // count becomes huge and substr stops at the end of the output.
        return output.substr(start, output.find('\n', at) - start);
    }
    return "";
}

std::vector<std::string> leftTemporaryFiles() {
    std::vector<std::string> left;
    // The current folder's entries come first, which tests comparing the whole list depend on.
    for (const std::string& folder : {std::string("."), std::string(RUN_TMPDIR)})
        for (const std::string& name : listDir(folder)) {
            if (name.rfind("tmp_", 0) == 0) left.push_back(folder + "/" + name);
            // A run's own folder, made for its temporary files, goes with them.
            std::string path = folder + "/" + name;
            // A plain file that merely has the prefix in its name is no run's folder and is not
            // reported.
            if (name.rfind(TEMPORARY_FOLDER_PREFIX, 0) != 0 || !std::filesystem::is_directory(path)) continue;
            // A folder holding two files gives three entries: itself with a closing slash, then
            // both files.
            left.push_back(path + "/");
            for (const std::string& inside : listDir(path)) left.push_back(path + "/" + inside);
        }
    return left;
}

void packFixtureMagazine() {
    namespace fs = std::filesystem;
    for (const std::string& name : listDir()) {
        const char* folder = dataFolderOf(name);
        if (!folder) continue;
        fs::create_directories(fs::path("packing/DATA") / folder);
        // A move, not a copy: with no loose file left, the reader can get it only from data.rs.
        fs::rename(name, fs::path("packing/DATA") / folder / name);
    }
    std::string out;
    int status = runCommand(binPath("quillwort-tool") + " pack data.rs packing", &out);
    // A fatal assertion leaves only this function, so the caller goes on; "packing" then stays for
    // inspection.
    ASSERT_EQ(status, 0) << out;
    fs::remove_all("packing");
}

std::string acceptForm() { return "key down return\nframe\nkey up return\nframe\n"; }

// No frame follows the release, so it is taken in with whatever the script says next; add one
// where the release must be handled first.
std::string tapKey(const std::string& name) { return "key down " + name + "\nframe\nkey up " + name + "\n"; }

// The button goes before the coordinates in press and release, but motion has none: click(100,
// 100, 3) gives "motion 100 100", then "press 3 100 100". The frames between them make the steps
// separate passes.
std::string click(int x, int y, int button) {
    std::string at = std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return "motion " + std::to_string(x) + " " + std::to_string(y) + "\nframe\npress " + at + "frame\nrelease " +
           at + "frame\n";
}

// The index article's links are one a line, 16 pixels apart from the article's row 20 on
// (`quillwort-tool layout DATA/arts/index.art`); a point inside each one's first letter.
std::string clickLink(int index) { return click(FIXTURE_TEXT_X + 4, FIXTURE_TOP + 26 + 16 * index); }

std::string clickButton(int action) { return click(fixtureButtonX(action), FIXTURE_BUTTON_Y); }

// Each picture shown moves the clock a whole second: animations take a few pictures each.
std::string throughOpeningCover() { return "clock 1000\nwait 4500\nframe\nframe\n"; }
