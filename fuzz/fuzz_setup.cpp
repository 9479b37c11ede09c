// Fuzz target: the settings file (DATA/configs/setup.cfg) from the input, read over the defaults as
// at start-up; settings that were accepted are written back and must read back the same. A file
// the settings refuse ends the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/debug.h"
#include "harness.h"
#include "input/SetupSettings.h"

namespace {
bool sameSettings(const SetupSettings& a, const SetupSettings& b) {
    return a.useSimd == b.useSimd && a.useMmx == b.useMmx && a.fullScreen == b.fullScreen &&
           a.mouseSleepDelay == b.mouseSleepDelay && a.scrollFadeTime == b.scrollFadeTime &&
           a.doubleBuffered == b.doubleBuffered && a.softCursor == b.softCursor && a.msxQuality == b.msxQuality &&
           a.msxOn == b.msxOn && a.startTune == b.startTune && a.hwSurfaces == b.hwSurfaces &&
           a.directXBlit == b.directXBlit && a.oneColumn == b.oneColumn && a.bitsPerPixel == b.bitsPerPixel &&
           a.player == b.player && std::strcmp(a.externalMsxFile, b.externalMsxFile) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteFile("setup.cfg", std::string(reinterpret_cast<const char*>(data), size))) return 0;
    FuzzBlockCheck blocks;
    setSetupDefaults(theSetup);
    if (!readSetupFile().ok()) return 0;
    const SetupSettings read = theSetup;
    if (!writeSetupFile().ok()) return 0;
    setSetupDefaults(theSetup);
    if (!readSetupFile().ok()) return 0;
    if (!sameSettings(read, theSetup)) std::abort();
    return 0;
}
