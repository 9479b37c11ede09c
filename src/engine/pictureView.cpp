// The full-screen picture view: the picture fades in at the top-left corner while the rest of
// the screen darkens to black; the right button or the back key dissolves back to the article.
#include <cstring>

#include "base/clock.h"
#include "engine/EngineState.h"
#include "engine/viewer.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"

namespace {

void drawPicture(EngineState& e, BlitType type, float alpha) {
    const int width = e.picture.width;
    const int height = e.picture.height;
    ClearType clear = type == BLIT_BLEND ? CLEAR_BLEND : CLEAR_SOLID;
    blit(e.picture, 0, 0, e.backBuffer, type, alpha);
    if (width < 640) clearRect(0, width, 0, 640, 480, e.backBuffer, clear, alpha);
    if (height < 480) clearRect(0, 0, height, width, 480, e.backBuffer, clear, alpha);
}

void leavePictureView(EngineState& e) {
    std::memset(e.pictureName, 0, NAME_BUFFER);
    e.pictureMode = 0;
    e.pictureStart = 0;
    freePix(e.picture);
    theMouse->buttons &= ~RIGHT_BUTTON;
    blit(e.backBuffer, 0, 0, e.snapshotBuffer, BLIT_OPAQUE, 1.0f);
    e.dissolvePending = 1;
}

}  // namespace

void pictureViewFrame() {
    EngineState& e = theEngine;
    hideMouse();
    if (e.pictureStart == 0) e.pictureStart = kwTicks();
    uint32_t elapsed = kwTicks() - e.pictureStart;
    uint32_t fade = uint32_t(theSetup.scrollFadeTime);
    if (elapsed < fade) {
        e.busy = 1;
        // The screen as it was shows through only while the picture fades in: once it is solid,
        // the picture and the black around it cover every pixel.
        blit(e.snapshotBuffer, 0, 0, e.backBuffer, BLIT_OPAQUE, 1.0f);
        drawPicture(e, BLIT_BLEND, float(elapsed) / float(fade));
    } else {
        drawPicture(e, BLIT_OPAQUE, 1.0f);
    }
    if ((theMouse->buttons & RIGHT_BUTTON) || theKeyboard->takeBack()) leavePictureView(e);
    presentFrame();
}
