// Reading a panel file: the background and its bands, the text origin, progress bar, ALT box,
// mask and buttons, animation chains, scrollbar and clock, one item a line.
#pragma once
#include <cstdio>

class Panel;

// Builds the panel described by the open panel file into `slot` (set as soon as the panel exists).
// Every missing line or number stops the program with "Parse error !".
void readPanelFile(FILE* file, Panel*& slot);

// Locks and opens the panel file `name`, reads it into `slot`, closes and unlocks it.
void loadPanelFile(const char* name, Panel*& slot);
