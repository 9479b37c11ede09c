// The picture on the screen surface as the reader shows it, for shots of scripted runs (the
// editors' tool and the browser build take them the same way).
#pragma once
#include "gfx/gfx.h"

// Fills `out` (made 640x480) with the screen's pixels widened to 0x00RRGGBB, the low bits of a
// narrower channel repeating its high ones; black where there is no screen.
void captureScreen(Pix& out);
