// Fuzz target: the ideal-article settings DATA/configs/iart.cfg from the input, read by the page's
// start; then the input's bytes are pressed as key codes, one a frame, into an article area whose
// height and text origin the first two bytes choose. An error the page hands back ends the input.
#include <SDL/SDL_keysym.h>

#include <cstdint>

#include "base/debug.h"
#include "harness.h"
#include "input/Keyboard.h"
#include "input/keyState.h"
#include "search/IdealPage.h"

namespace {
Pix gArea;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    orFatal(fuzzLoadFixedFont());
    theKeyboard = new Keyboard(orFatal(Keyboard::open()));
    useScriptedKeyState(true);
    createPix(gArea, 640, 2100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if (!fuzzWriteFile("iart.cfg", std::string(reinterpret_cast<const char*>(data + 2), size - 2))) return 0;
    FuzzBlockCheck blocks;
    Pix view = gArea;
    view.height = 64 + data[0] * 8;
    if (!IdealPage::start(int8_t(data[1]) * 8).ok()) return 0;
    for (size_t i = 0; i < size && i < 400; ++i) {
        setScriptedKey(SDLK_LSHIFT, data[i] & 1);
        theKeyboard->handleKeyCode(data[i], 1);
        if (!IdealPage::frame(view).ok()) return 0;
    }
    return 0;
}
