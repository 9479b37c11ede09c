#include <cstdlib>

#include "shell/SetupForm.h"
#include "input/SetupSettings.h"
#include "base/debug.h"

namespace {
void (*gRunner)(SetupForm&) = runSetupWindow;

void clampTime(int& ms) {
    if (ms > 10000) ms = 10000;
    if (ms < 100) ms = 100;
}
}  // namespace

void setSetupFormRunner(void (*runner)(SetupForm& form)) { gRunner = runner ? runner : runSetupWindow; }

void runSetup(int& bitsPerPixel) {
    orFatal(readSetupFile());
    SetupForm form(theSetup, bitsPerPixel);
    form.chooseFile = chooseMsxFileInWindow;
    gRunner(form);
    clampTime(theSetup.mouseSleepDelay);
    clampTime(theSetup.scrollFadeTime);
    bitsPerPixel = form.dialogBitsPerPixel;
    if (form.saveRequested == 1) orFatal(writeSetupFile());
    if (form.setupQuit == 1) std::exit(666);
}
