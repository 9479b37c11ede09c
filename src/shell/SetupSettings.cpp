/*
 * Holds the program's one settings object; a reset assigns a freshly default-built one over it.
 */
#include "shell/SetupSettings.h"

SetupSettings theSetup;

void setSetupDefaults(SetupSettings& s) { s = SetupSettings{}; }
