// Fuzz target: the key file (DATA/configs/keydefs.cfg) from the input, read by the Keyboard as at
// start-up, then every key code pressed and released. A key file the Keyboard refuses ends the
// input.
#include <cstdint>
#include <string>

#include "base/debug.h"
#include "harness.h"
#include "input/Keyboard.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteFile("keydefs.cfg", std::string(reinterpret_cast<const char*>(data), size))) return 0;
    FuzzBlockCheck blocks;
    Expected<Keyboard> opened = Keyboard::open();
    if (!opened.ok()) return 0;
    Keyboard& keyboard = *opened;
    for (int code = -1; code < 300; ++code) {
        keyboard.handleKeyCode(code, 1);
        keyboard.handleKeyCode(code, 0);
    }
    keyboard.keyCaptureOn();
    keyboard.handleKeyCode(int(keyTable[0]), 1);
    keyboard.takeCapturedKey();
    keyboard.takeEscape();
    return 0;
}
