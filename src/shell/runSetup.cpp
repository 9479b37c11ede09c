/*
 * Loads the stored settings, has them edited by the set runner or by the window, then hands the
 * chosen depth back to the caller.
 */
#include <cstdlib>

#include "base/Error.h"
#include "input/SetupSettings.h"
#include "shell/SetupForm.h"

namespace {
void (*gRunner)(SetupForm&) = nullptr;  // null: the window

void clampTime(int& ms) {
    if (ms > 10000) ms = 10000;
    if (ms < 100) ms = 100;
}
}  // namespace

void setSetupFormRunner(void (*runner)(SetupForm& form)) { gRunner = runner; }

Status runSetup(int& bitsPerPixel) {
    KW_TRY(readSetupFile());
    SetupForm form(theSetup, bitsPerPixel);
    form.chooseFile = chooseMsxFileInWindow;
    if (gRunner)
        gRunner(form);
    else
        KW_TRY(runSetupWindow(form));
    // Clamped before the save, so that the file gets the limited values; saving in turn precedes
    // the exit.
    clampTime(theSetup.mouseSleepDelay);
    clampTime(theSetup.scrollFadeTime);
    bitsPerPixel = form.dialogBitsPerPixel;
    if (form.saveRequested == 1) KW_TRY(writeSetupFile());
    if (form.setupQuit == 1) std::exit(666);
    return {};
}
