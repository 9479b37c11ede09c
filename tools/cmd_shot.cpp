// quillwort-tool shot SCRIPT OUTDIR [--depth 15|16|32]: runs the reader in this magazine folder as
// it starts (settings from setup.cfg or the defaults, no setup form) on a script of input events,
// headless and on the scripted clock, and writes the picture on the screen at each "shot NAME"
// line as OUTDIR/NAME.png. Exits with the reader's status.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    setenv("QUILLWORT_INPUT_SCRIPT", argv[0], 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "0", 1);  // nobody watches a headless run
    // The hook is this subcommand's own: a picture that cannot be written ends the run there.
    setShotHook([](const std::string& name) {
        char path[4200];
        std::snprintf(path, sizeof path, "%s/%s.png", gOutDir, name.c_str());
        PixHolder shot;
        captureScreen(shot.pix);
        orFatal(writePngFile(path, shot.pix));
    });
    int status = runReader(options);
    setShotHook(nullptr);
    return status;
}

ToolCommand cmd{"shot", "SCRIPT OUTDIR [--depth 15|16|32]", runShot};

}  // namespace
