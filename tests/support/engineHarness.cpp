/*
 * Sets up the global state the engine works on and tears it down again. Time moves only when a
 * picture is shown, so a test sees the same timing on every run. As the clock, screen and input
 * objects are global, only one harness can exist at a time.
 */
#include "support/engineHarness.h"

#include <SDL/SDL.h>

#include "base/clock.h"
#include "base/debug.h"
#include "engine/EngineState.h"
#include "engine/engine.h"
#include "gfx/covers.h"
#include "gfx/pixload.h"
#include "gfx/screen.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "input/keyState.h"
#include "resfs/ResourceFile.h"

EngineHarness::EngineHarness() {
    setSetupDefaults(theSetup);
    theSetup.msxOn = 0;
    theSetup.fullScreen = 0;
    now = 1000;
    step = 10;
    pictures = 0;
    // A lambda without captures can reach now and step only because they are static.
    setClock([] { return now; });
    setPresentHook([] {
        // At a step of 10, ten pictures move the clock by 100 ms.
        now += step;
        ++pictures;
    });
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xff0000, 0xff00, 0xff, 0);
    theVideo = VideoState{};
    theVideo.screenSurface = screen;
    kwPixLoaderInit();
    theMouse = new MouseState;
    theKeyboard = new Keyboard(orFatal(Keyboard::open()));
    useScriptedKeyState(true);
    theEngine = EngineState{};
    resetCovers();
}

EngineHarness::~EngineHarness() {
    // Stop first, while the screen and input objects the engine works with still exist.
    stop();
    useScriptedKeyState(false);
    delete theKeyboard;
    theKeyboard = nullptr;
    delete theMouse;
    theMouse = nullptr;
    ResourceFile::close();
    kwPixLoaderDeInit();
    SDL_FreeSurface(screen);
    theVideo = VideoState{};
    setPresentHook(nullptr);
    setClock(nullptr);
    resetCovers();
    theEngine = EngineState{};
}

void EngineHarness::start() {
    runEngine(ENGINE_START);
    started = true;
}

void EngineHarness::stop() {
    // Makes a second stop harmless, since the destructor calls it too.
    if (!started) return;
    runEngine(ENGINE_STOP);
    started = false;
}

void EngineHarness::frame() {
    runEngine(ENGINE_FRAME);
    lastPressedButton = 0;  // the event loop forgets the wheel at the start of every pass
}

void EngineHarness::skipOpeningCover() {
    if (!started) start();
    // The limit of 10000 frames keeps a cover that never finishes from hanging the test.
    for (int i = 0; i < 10000 && (beginCoverDone() == 0 || theEngine.dissolvePending); ++i) frame();
    frame();
}
