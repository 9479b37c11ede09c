// Reading a panel file: the background and its bands, the text origin, progress bar, ALT box,
// mask and buttons, animation chains, scrollbar and clock, one item a line.
#pragma once
#include <cstdio>

#include "base/Error.h"

class Panel;

// Builds the panel described by the open panel file into `slot` (set as soon as the panel exists,
// so that the slot's owner frees a panel left half-built by an error). Every missing line or
// number is "Parse error !"; the panel's own set-up errors come back as they are.
Status readPanelFile(FILE* file, Panel*& slot);

// Locks and opens the panel file `name`, reads it into `slot`, closes and unlocks it.
// "Cannot open panel file !" when it cannot be opened.
Status loadPanelFile(const char* name, Panel*& slot);
