// The reader's entry in the browser: quillwort --web-key KEY [--web-script PATH]. The page has put
// the magazine at /magazine/data.rs (and the script, if any); this entry gives the magazine its
// own folder of persistent storage, /state/KEY, runs the reader there, and ends with its status.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/debug.h"
#include "gfx/pngEncode.h"
#include "resfs/fileWritten.h"
#include "shell/inputScript.h"
#include "shell/reader.h"
#include "shell/screenCapture.h"
#include "shell/web/webPage.h"
#include "shell/web/webVideo.h"

namespace {

constexpr const char* MAGAZINE_ARCHIVE = "/magazine/data.rs";
constexpr const char* SHOT_FOLDER = "/tmp/shots";
constexpr size_t MAX_KEY_LENGTH = 80;

// The command line's own strings: nothing the reader's block count would see left alive.
struct WebOptions {
    const char* key = "";
    const char* script = "";
};

// A key names one folder of the storage: letters, digits, '.', '_' and '-', never "." or "..".
bool validKey(const char* key) {
    size_t length = std::strlen(key);
    if (length == 0 || length > MAX_KEY_LENGTH || std::strcmp(key, ".") == 0 || std::strcmp(key, "..") == 0)
        return false;
    for (const char* c = key; *c; ++c)
        if (!(std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_' || *c == '-')) return false;
    return true;
}

bool readWebArguments(int argc, char** argv, WebOptions& web) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--web-key") == 0)
            web.key = argv[i + 1];
        else if (std::strcmp(argv[i], "--web-script") == 0)
            web.script = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && validKey(web.key);
}

// The names the reader gives its text exports: fil_N.txt.
bool isExportName(const char* name) {
    size_t length = std::strlen(name);
    if (length <= 8 || std::strncmp(name, "fil_", 4) != 0 || std::strcmp(name + length - 4, ".txt") != 0) return false;
    for (size_t i = 4; i < length - 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// What the reader writes in its folder is saved to the storage at once; an exported text is also
// offered to the reader as a download.
void fileWritten(const char* path) {
    if (std::strchr(path, '/') && std::strncmp(path, "/state/", 7) != 0) return;
    pageSaveState();
    const char* name = std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path;
    if (isExportName(name)) pageDownload(name, path);
}

// The shot of a "shot NAME" line, as quillwort-tool shot writes it, handed to the page.
void takeShot(const std::string& name) {
    char path[4200];
    std::snprintf(path, sizeof path, "%s/%s.png", SHOT_FOLDER, name.c_str());
    PixHolder shot;
    captureScreen(shot.pix);
    if (!savePng(path, shot.pix)) {
        KW_LOG("WARNING: Cannot write [%s]", path);
        return;
    }
    pageShot(name.c_str(), path);
}

// The magazine's folder: the storage, with the archive reachable as data.rs.
bool enterMagazineFolder(const char* key) {
    std::string folder = std::string("/state/") + key;
    if (!pageMountState(folder.c_str()))
        std::fprintf(stderr, "quillwort: the settings and history of this magazine will not be kept\n");
    if (chdir(folder.c_str()) != 0) return false;
    pageFollowLog((folder + "/debug.log").c_str());
    unlink("data.rs");
    return symlink(MAGAZINE_ARCHIVE, "data.rs") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    WebOptions web;
    if (!readWebArguments(argc, argv, web)) {
        std::fprintf(stderr,
                     "usage: quillwort --web-key KEY [--web-script PATH]   (KEY: 1 to %zu of A-Z a-z 0-9 . _ -)\n",
                     MAX_KEY_LENGTH);
        std::exit(2);
    }
    if (!enterMagazineFolder(web.key)) {
        std::fprintf(stderr, "quillwort: cannot make the magazine's folder\n");
        std::exit(1);
    }
    setFileWrittenHook(fileWritten);
    ReaderOptions options;
    if (*web.script) {
        // As quillwort-tool shot runs it: the settings as they stand, the scripted clock.
        options.setupForm = false;
        setenv("QUILLWORT_INPUT_SCRIPT", web.script, 1);
        mkdir(SHOT_FOLDER, 0700);
        setShotHook(takeShot);
        setScriptedPacing(true);
    }
    int status = runReader(options);
    setShotHook(nullptr);
    std::exit(status);
}
