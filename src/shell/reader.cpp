// The reader: start-up, the event loop and the orderly shut-down.
#include "shell/reader.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "gfx/covers.h"
#include "gfx/pixload.h"
#include "gfx/screen.h"
#include "resfs/ResourceFile.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "base/clock.h"
#include "base/debug.h"
#include "shell/eventLoop.h"
#include "shell/inputScript.h"
#include "base/newCount.h"
#include "shell/shadowScreen.h"
#include "shell/shellOpen.h"
#include "shell/SetupForm.h"
#include "shell/startup.h"

namespace {

// Tests play a whole run headless from a script of input events (see shell/inputScript.h).
void takeInputScript() {
    const char* path = std::getenv("QUILLWORT_INPUT_SCRIPT");
    if (!path || !*path) return;
    std::string error;
    if (!loadInputScript(path, &error)) KW_FATAL("Bad input script line [%s]", error.c_str());
}

// The media layer's part of start-up; what the driver libraries it loads allocate is theirs.
void startMediaLayer(const SetupSettings& s) {
    UncountedNews mediaLayer;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) KW_FATAL("SDL: Cannot init !");
    std::atexit(SDL_Quit);
    setMediaClock(SDL_GetTicks);
    setWindowIcon();
    theVideo.screenSurface = openVideoMode(640, 480, s.bitsPerPixel, theVideo.videoFlags, &theVideo.displaySurface);
    if (!theVideo.screenSurface) KW_FATAL("SDL: Cannot set video !");
    setupCursor(s);
}

void startVideo() {
    SetupSettings& s = theSetup;
    theVideo.videoFlags = videoFlagsFor(s);
    startMediaLayer(s);
    loadPix("DATA/panels/cursor.png", &theVideo.cursorPix);
    {
        UncountedNews mediaLayer;
        SDL_WM_SetCaption("Quillwort#4", nullptr);
    }
    logDriverProps(SDL_GetVideoInfo());
    const SDL_PixelFormat* f = theVideo.screenSurface->format;
    logSurfaceFormat(f);
    theVideo.screenFormat = checkPixelLayout(s.bitsPerPixel, f->Rmask, f->Gmask, f->Bmask);
}

void engineFrame() { runEngine(ENGINE_FRAME); }

void shutDown() {
    runEngine(ENGINE_STOP);
    delete theMouse;
    theMouse = nullptr;
    delete theKeyboard;
    theKeyboard = nullptr;
    freePix(theVideo.cursorPix);
    closeVideoMode();
    clearInputScript();
    ResourceFile::close();
    kwPixLoaderDeInit();
    FinalAllocRaport();
    if (liveNewCount() != 0)
        KW_LOG("MainEngine left [%i] STILL ALLOCATED (BY operator new) pointers!!!", liveNewCount());
    KW_LOG("App finished normaly !");
}

// The form's place when it is not shown: the settings stay as read.
void keepSettings(SetupForm&) {}

}  // namespace

int runReader(const ReaderOptions& options) {
    takeInputScript();
    kwPixLoaderInit();
    setSetupDefaults(theSetup);
    if (!options.setupForm) setSetupFormRunner(keepSettings);
    runSetup(theSetup.bitsPerPixel);
    if (!options.setupForm && options.bitsPerPixel) theSetup.bitsPerPixel = options.bitsPerPixel;
    printSettingsSummary(theSetup, stdout);
    startVideo();
    theMouse = new MouseState();
    theKeyboard = new Keyboard();
    SDL_EnableKeyRepeat(1000, 10);
    setClosingCoverHook(startEndCover);
    setDocumentOpener(startDocumentOpener);
    runEngine(ENGINE_START);
    runEventLoop(engineFrame, engineIdle);
    shutDown();
    return 0;
}
