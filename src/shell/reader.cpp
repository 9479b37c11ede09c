// The reader: start-up, the event loop and the orderly shut-down.
#include "shell/reader.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/debug.h"
#include "base/newCount.h"
#include "engine/ReaderServices.h"
#include "engine/engine.h"
#include "gfx/pixload.h"
#include "gfx/screen.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "shell/SetupForm.h"
#include "shell/eventLoop.h"
#include "shell/inputScript.h"
#include "shell/shadowScreen.h"
#include "shell/shellOpen.h"
#include "shell/startup.h"

namespace {

// The one place where an error of the reader ends the program: its start-up and its frames.
void stopOnError(Status status) {
    if (!status.ok()) fatalStop(status.error());
}

// Tests play a whole run headless from a script of input events (see shell/inputScript.h); true
// when there is one.
Expected<bool> takeInputScript() {
    const char* path = std::getenv("QUILLWORT_INPUT_SCRIPT");
    if (!path || !*path) return false;
    std::string error;
    if (!loadInputScript(path, &error)) return KW_ERROR("Bad input script line [%s]", error.c_str());
    return true;
}

// The largest whole factor at which the 640 x 480 window still fits the desktop, at least 1.
int fittingScale() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0) return 1;
    int scale = std::min(info->current_w / 640, info->current_h / 480);
    return std::clamp(scale, 1, MAX_SCALE);
}

// Whatever the media layer scales (a larger window, full screen on the desktop) it scales by
// repeating pixels, never by smoothing them. It reads the method when it starts, so this comes
// before SDL_Init; a method the user set in the environment stands.
void chooseScaleMethod() { setenv("SDL12COMPAT_SCALE_METHOD", "nearest", /*overwrite=*/0); }

// A larger window is the media layer's own scaling of the 640 x 480 picture, pixels kept
// square and sharp; the program and the pointer stay in 640 x 480. Full screen is scaled to
// the desktop by the media layer anyway. The factor is read when the mode is set.
void chooseWindowScale(const SetupSettings& s, int scale) {
    if (s.fullScreen == 1 || scale == 1) return;
    if (scale == 0) scale = fittingScale();
    char factor[16];
    std::snprintf(factor, sizeof factor, "%d", scale);
    setenv("SDL12COMPAT_WINDOW_SCALING", factor, 1);
    KW_LOG("Window scale %i", scale);
}

// Pictures are paced as the original screen's flip paced them when the settings ask for double
// buffering: synchronised to the display where the media layer can (a setting of the user's in
// the environment stands), and at most 60 a second where it cannot. A scripted run keeps its own
// clock, which moves only with the pictures shown.
void choosePacing(const SetupSettings& s, bool scripted) {
    if (s.doubleBuffered == 0 || scripted) return;
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", /*overwrite=*/0);
    setFramePacing(kwTicks, [](uint32_t ms) { SDL_Delay(ms); });
}

// The media layer's part of start-up; what the driver libraries it loads allocate is theirs.
Status startMediaLayer(const SetupSettings& s, int scale, bool scripted) {
    UncountedNews mediaLayer;
    chooseScaleMethod();
    choosePacing(s, scripted);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return KW_ERROR("SDL: Cannot init !");
    std::atexit(SDL_Quit);
    chooseWindowScale(s, scale);
    setMediaClock(SDL_GetTicks);
    KW_TRY(setWindowIcon());
    theVideo.screenSurface = openVideoMode(640, 480, s.bitsPerPixel, theVideo.videoFlags, &theVideo.displaySurface);
    if (!theVideo.screenSurface) return KW_ERROR("SDL: Cannot set video !");
    setupCursor(s);
    return {};
}

Status startVideo(int scale, bool scripted) {
    SetupSettings& s = theSetup;
    theVideo.videoFlags = videoFlagsFor(s);
    KW_TRY(startMediaLayer(s, scale, scripted));
    KW_TRY(loadPix("DATA/panels/cursor.png", &theVideo.cursorPix));
    {
        UncountedNews mediaLayer;
        SDL_WM_SetCaption("Quillwort#4", nullptr);
    }
    logDriverProps(SDL_GetVideoInfo());
    const SDL_PixelFormat* f = theVideo.screenSurface->format;
    logSurfaceFormat(f);
    Expected<int> format = checkPixelLayout(s.bitsPerPixel, f->Rmask, f->Gmask, f->Bmask);
    if (!format.ok()) return format.takeError();
    theVideo.screenFormat = *format;
    return {};
}

void readerFrame() { stopOnError(engineFrame()); }

// The form's place when it is not shown: the settings stay as read.
void keepSettings(SetupForm&) {}

// The settings, the video mode, the input objects and the engine.
Status startReader(const ReaderOptions& options, bool scripted) {
    setSetupDefaults(theSetup);
    if (!options.setupForm) setSetupFormRunner(keepSettings);
    KW_TRY(runSetup(theSetup.bitsPerPixel));
    if (!options.setupForm && options.bitsPerPixel) theSetup.bitsPerPixel = options.bitsPerPixel;
    printSettingsSummary(theSetup, stdout);
    KW_TRY(startVideo(options.scale, scripted));
    theMouse = new MouseState();
    Expected<Keyboard> keyboard = Keyboard::open();
    if (!keyboard.ok()) return keyboard.takeError();
    theKeyboard = new Keyboard(std::move(*keyboard));
    SDL_EnableKeyRepeat(1000, 10);
    setDocumentOpener(startDocumentOpener);
    return engineStart();
}

// What startReader made, last first; the services go at the end of their scope.
void stopReader() {
    engineStop();
    delete theMouse;
    theMouse = nullptr;
    delete theKeyboard;
    theKeyboard = nullptr;
    freePix(theVideo.cursorPix);
    releasePointerShapes();
    setFramePacing(nullptr, nullptr);
    closeVideoMode();
    clearInputScript();
}

void finalReport() {
    FinalAllocRaport();
    if (liveNewCount() != 0)
        KW_LOG("MainEngine left [%i] STILL ALLOCATED (BY operator new) pointers!!!", liveNewCount());
    KW_LOG("App finished normaly !");
}

}  // namespace

int runReader(const ReaderOptions& options) {
    Expected<bool> scripted = takeInputScript();
    if (!scripted.ok()) stopOnError(scripted.takeError());
    {
        ReaderServices services;
        stopOnError(startReader(options, *scripted));
        runEventLoop(readerFrame, engineIdle);
        stopReader();
    }
    finalReport();
    return 0;
}
