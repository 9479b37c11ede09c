// The engine's one entry, called by the program entry: ENGINE_START once after start-up,
// ENGINE_FRAME once per pass of the event loop, ENGINE_STOP once at the end.
#pragma once

enum { ENGINE_START = 1, ENGINE_FRAME = 2, ENGINE_STOP = 3 };

void runEngine(int code);

// Starts the closing cover (the first quit request).
void startEndCover();
