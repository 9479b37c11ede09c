// PLACEHOLDER ENGINE: the smallest engine the shell can run: it draws the back buffer (a plain
// background with a mark under the pointer) and presents it, and stands in for the closing
// cover by fading to black for a second and then posting Escape. The magazine engine replaces
// this file.
#include "engine/engine.h"

#include "gfx/gfx.h"
#include "shell/Keyboard.h"
#include "shell/MouseState.h"
#include "shell/clock.h"
#include "shell/eventLoop.h"

namespace {

Pix backBuffer;
bool closing = false;
uint32_t closingStart = 0;

void startClosing() {
    closing = true;
    closingStart = kwTicks();
}

void drawFrame() {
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
        setClosingCoverHook(startClosing);
        break;
    case ENGINE_FRAME:
        drawFrame();
        break;
    case ENGINE_STOP:
        setClosingCoverHook(nullptr);
        freePix(backBuffer);
        break;
    default:
        break;
    }
}
