// The effect mode's hook: a moving plasma in the article area, coloured through a palette that
// cycles with time and shaped by the plasma map. Nothing is allocated per frame.
#pragma once
#include "gfx/gfx.h"

// Moves the effect on to the present time.
void effectUpdate();
// Draws the effect into the article area's view.
void effectDraw(Pix& view);
// The mode is left: the next start begins afresh.
void effectStop();
