// Shared set-up of the engine tests: the fixture magazine in a fresh folder, a 32-bit memory
// screen, a clock that moves by a fixed step with every picture shown (so every animation ends),
// and the input objects, with helpers that press keys and buttons between frames.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "article/Article.h"
#include "base/clock.h"
#include "engine/EngineState.h"
#include "engine/engine.h"
#include "engine/panelSet.h"
#include "gfx/covers.h"
#include "gfx/pixload.h"
#include "gfx/screen.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "panel/Panel.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"
#include "support/engineHarness.h"
#include "support/fixtureMagazine.h"

#include <memory>

class EngineTest : public InTempDir {
protected:
    static inline uint32_t& now = EngineHarness::now;
    static inline uint32_t& step = EngineHarness::step;
    static inline int& pictures = EngineHarness::pictures;
    static inline std::vector<std::string>* opened = nullptr;

    void SetUp() override;
    void TearDown() override;

    void start() { harness->start(); }
    void stop() { harness->stop(); }
    void frame() { harness->frame(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void skipOpeningCover() { harness->skipOpeningCover(); }

    // A key (by its SDL symbol) pressed or released, as the event loop passes it to the keyboard
    // and to the held-key state.
    void setKey(SDLKey sym, bool down);
    // A key held through this many frames, then released (after the last one, before the next).
    void holdKey(SDLKey sym, int framesHeld);
    // A key pressed for one frame, then released.
    void key(SDLKey sym) { holdKey(sym, 1); }
    // A mouse button (1 left, 2 right) held at (x, y) for one frame, then released.
    void click(int x, int y, int bit = 1);
    void moveMouse(int x, int y);
    // Clicks the panel button with this action code.
    void clickButton(int action) { click(fixtureButtonX(action), FIXTURE_BUTTON_Y); }
    // The screen point over the first box of the link with this target, in the present view.
    bool linkPoint(const std::string& target, int* x, int* y) const;
    void clickLink(const std::string& target);

    uint32_t pixel(int x, int y) const;
    Article& article() const { return *theEngine.currentArticle; }
    std::string path() const { return theEngine.currentArticlePath; }

    std::unique_ptr<EngineHarness> harness;
    SDL_Surface*& screen() { return harness->screen; }
    std::vector<std::string> documents;
};
