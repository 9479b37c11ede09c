// The ideal-article page: a typewriter page in the article area, left with F1.
#pragma once
#include "gfx/gfx.h"

namespace IdealPage {
// Reads DATA/configs/iart.cfg, clears the page and starts the mode; textX is the panel's text origin.
void start(int textX);
// Handles one key and draws the page into the article-area view.
void frame(Pix& view);
// 1 once F1 has been pressed.
int finished();
}  // namespace IdealPage
