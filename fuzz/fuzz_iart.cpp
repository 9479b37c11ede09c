// Fuzz target: the ideal-article settings DATA/configs/iart.cfg from the input, read by the page's
// start; then the input's bytes are pressed as key codes, one a frame, into an article area whose
// height and text origin the first two bytes choose.
#include <SDL/SDL_keysym.h>

#include <cstdint>

#include "base/debug.h"
#include "harness.h"
#include "base/debug.h"
#include "input/Keyboard.h"
#include "input/keyState.h"
#include "search/IdealPage.h"

namespace {
Pix gArea;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    fuzzLoadFixedFont();
    theKeyboard = new Keyboard(orFatal(Keyboard::open()));
    useScriptedKeyState(true);
    createPix(gArea, 640, 2100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if (!fuzzWriteFile("iart.cfg", std::string(reinterpret_cast<const char*>(data + 2), size - 2))) return 0;
    fuzzInputStarts();
    if (setjmp(fuzzEscape)) {
        fuzzCleanUpAfterEscape();
        return 0;
    }
    Pix view = gArea;
    view.height = 64 + data[0] * 8;
    orFatal(IdealPage::start(int8_t(data[1]) * 8));
    for (size_t i = 0; i < size && i < 400; ++i) {
        setScriptedKey(SDLK_LSHIFT, data[i] & 1);
        theKeyboard->handleKeyCode(data[i], 1);
        orFatal(IdealPage::frame(view));
    }
    return 0;
}
