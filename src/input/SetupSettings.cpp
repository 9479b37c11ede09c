/*
 * Holds the global settings; a reset assigns a freshly default-initialised struct.
 */
#include "input/SetupSettings.h"

SetupSettings theSetup;

void setSetupDefaults(SetupSettings& s) { s = SetupSettings{}; }
