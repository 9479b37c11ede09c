// quillwort-tool shot SCRIPT OUTDIR [--depth 15|16|32]: runs the reader in this magazine folder as
// it starts (settings from setup.cfg or the defaults, no setup form) on a script of input events,
// headless and on the scripted clock, and writes the picture on the screen at each "shot NAME"
// line as OUTDIR/NAME.png (OUTDIR is made when missing). Exits with the reader's status, or 1 when
// a picture could not be written.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ToolCommand.h"
#include "articleSession.h"
#include "base/debug.h"
#include "gfx/screen.h"
#include "shell/inputScript.h"
#include "shell/reader.h"
#include "shell/screenCapture.h"

namespace {

// The output folder; a plain array, so the hook allocates nothing the reader's count would see.
char gOutDir[4096];
// Set by the hook when a picture could not be written; the run goes on, the exit status says so.
bool gWriteFailed = false;

int runShot(int argc, char** argv) {
    if (argc != 2 && argc != 4) return usageError("shot");
    ReaderOptions options;
    options.setupForm = false;
    if (argc == 4) {
        if (std::strcmp(argv[2], "--depth") != 0) return usageError("shot");
        int depth = 0;
        if (!parseWholeNumber(argv[3], 15, 32, depth) || (depth != 15 && depth != 16 && depth != 32))
            return usageError("shot");
        options.bitsPerPixel = depth;
    }
    std::snprintf(gOutDir, sizeof gOutDir, "%s", argv[1]);
    std::error_code made;
    std::filesystem::create_directories(argv[1], made);
    if (made) {
        std::fprintf(stderr, "shot: cannot make the folder %s: %s\n", argv[1], made.message().c_str());
        return 1;
    }
    setenv("QUILLWORT_INPUT_SCRIPT", argv[0], 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "0", 1);  // nobody watches a headless run
    // The hook is this subcommand's own. A picture that cannot be written is reported and the run
    // goes on, so that the reader still shuts down in order.
    gWriteFailed = false;
    setShotHook([](const std::string& name) {
        char path[4200];
        std::snprintf(path, sizeof path, "%s/%s.png", gOutDir, name.c_str());
        PixHolder shot;
        captureScreen(shot.pix);
        Status written = writePngFile(path, shot.pix);
        if (written.ok()) return;
        std::fprintf(stderr, "shot: %s\n", written.error().message.c_str());
        gWriteFailed = true;
    });
    int status = runReader(options);
    setShotHook(nullptr);
    return status == 0 && gWriteFailed ? 1 : status;
}

ToolCommand cmd{"shot", "SCRIPT OUTDIR [--depth 15|16|32]", runShot};

}  // namespace
