// PLACEHOLDER ENGINE: the smallest engine the shell can run: it draws the back buffer (a plain
// background with a mark under the pointer) and presents it, logs every keyboard action and
// click it reads (so a run on a real display can be checked), and stands in for the closing
// cover by fading to black for a second and then posting Escape. The magazine engine replaces
// this file.
#include "engine/engine.h"

#include "article/RecordArena.h"
#include "gfx/gfx.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "base/clock.h"
#include "base/debug.h"

namespace {

Pix backBuffer;
bool closing = false;
uint32_t closingStart = 0;

}  // namespace

void startEndCover() {
    closing = true;
    closingStart = kwTicks();
}

namespace {

// Reads every action once per frame, as the viewer would, and logs the ones that fired.
void logActions() {
    if (!theKeyboard || !theMouse) return;
    Keyboard& k = *theKeyboard;
    struct Action {
        const char* name;
        int value;
    } actions[] = {
        {"enter", k.takeEnter()},         {"right", k.takeRight()},          {"left", k.takeLeft()},
        {"next link", k.takeNextLink()},  {"previous link", k.takePrevLink()}, {"style", k.takeStyle()},
        {"panel", k.takePanel()},         {"help", k.takeHelp()},            {"index", k.takeIndex()},
        {"search", k.takeSearch()},       {"back", k.takeBack()},            {"page up", k.takePageUp()},
        {"page down", k.takePageDown()},  {"previous tune", k.takePrevTune()}, {"next tune", k.takeNextTune()},
        {"pause", k.takePause()},         {"save", k.takeSave()},            {"silence", k.takeSilence()},
        {"play list", k.takePlayList()},  {"one column", k.takeOneColumn()},
    };
    for (const Action& a : actions)
        if (a.value) KW_LOG("LOG: action [%s]", a.name);
    // Held actions are logged when they start.
    static int wasHeld = 0;
    int held = k.isUpHeld() | k.isDownHeld() << 1 | k.isHomeHeld() << 2 | k.isEndHeld() << 3;
    const char* heldNames[] = {"up held", "down held", "home held", "end held"};
    for (int i = 0; i < 4; ++i)
        if ((held & ~wasHeld) & (1 << i)) KW_LOG("LOG: action [%s]", heldNames[i]);
    wasHeld = held;
    if (theMouse->buttons & 1) KW_LOG("LOG: left click at [%i %i]", theMouse->x, theMouse->y);
    if (theMouse->buttons & 2) KW_LOG("LOG: right click at [%i %i]", theMouse->x, theMouse->y);
    theMouse->buttons = 0;
    if (int step = wheelStep()) KW_LOG("LOG: wheel [%i]", step);
}

void drawFrame() {
    logActions();
    clearRect(0, 0, 0, 640, 480, backBuffer, CLEAR_SOLID, 1.0f);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) backBuffer.pixels[y * 640 + x] = 0x102040 + ((x / 40 + y / 40) % 2) * 0x080808;
    if (theMouse) clearRect(0xff, theMouse->x - 4, theMouse->y - 4, 9, 9, backBuffer, CLEAR_SOLID, 1.0f);
    if (closing) {
        uint32_t t = kwTicks() - closingStart;
        clearRect(0, 0, 0, 640, 480, backBuffer, CLEAR_BLEND, t >= 1000 ? 1.0f : float(t) / 1000.0f);
        if (t > 1000 && theKeyboard) theKeyboard->postEscape();
    }
    presentPix(backBuffer, 0, 0);
}

}  // namespace

void runEngine(int code) {
    switch (code) {
    case ENGINE_START:
        createPix(backBuffer, 640, 480);
        closing = false;
        break;
    case ENGINE_FRAME:
        drawFrame();
        break;
    case ENGINE_STOP:
        freePix(backBuffer);
        RecordArena::releaseSpares();
        break;
    default:
        break;
    }
}
