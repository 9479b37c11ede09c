// The ideal-article page: a typewriter page in the article area, left with F1.
#pragma once
#include "base/Error.h"
#include "gfx/gfx.h"

namespace IdealPage {
// Reads DATA/configs/iart.cfg, clears the page and starts the mode; textX is the panel's text origin.
// Errors: "Cannot open Ideal art configuration file !", "Syntax error in Ideal art configuration
// file !", "Invalid value in Ideal art configuration file !", "Internal error !" (a width of more
// columns than the page holds lines); the mode is then not started. From a successful start until
// close, theKeyboard captures the typed keys.
Status start(int textX);
// Handles one key and draws the page into the article-area view; "Internal error !" for a view
// too low or too high for the page.
Status frame(Pix& view);
// 1 once F1 has been pressed.
int finished();
// The page is no longer shown: the keys go back to the viewer's actions (the key capture start
// switched on ends). Does nothing when the page is not shown.
void close();
}  // namespace IdealPage
