// The engine's life, driven by the program entry: engineStart once after start-up, engineFrame
// once per pass of the event loop, engineStop once at the end. Start and frame hand back the
// first error they meet (a broken magazine file); the reader's start-up and frame driver turn it
// into the fatal stop.
#pragma once
#include <functional>

#include "base/Error.h"

// Buffers, fonts, panels, the first article, the plasma map ("Pix loader error ![GIF]",
// "Wrong plasma file !" unless 640 x 480), search and music. The first error ends the start there; what
// was made by then is left as it stands (the reader then stops).
Status engineStart();
// One frame of the reader's present mode, then the music's tick. The first error met ends the
// frame at once, with nothing more drawn or shown: those of the covers and their music, of the
// viewer (history, links, articles opened, the panels' drawing and transitions, search, music,
// pictures, the text export, the ideal page), and "Already locked !" / "Pitch fucked ?!" of a
// back surface that cannot be relocked.
Status engineFrame();
// Frees what engineStart made, in its fixed order, with the statistics log line.
void engineStop();

// What an EXE: link other than the two built-in names hands its parameter to (after the log line
// "Execute: [%s]"): the desktop's document opener in the reader; nothing when unset.
void setDocumentOpener(std::function<void(const char*)> opener);

// 1 when the last frame drew nothing that time alone changes soon (no cover, no fade, no scroll
// or transition under way, no command waiting): the event loop may then wait for input a little
// instead of drawing the same picture again at once.
int engineIdle();

// The first quit request: the closing cover starts with the next frame (or, during the opening
// cover, once that is over).
void startEndCover();
// 1 once the opening cover is over.
int beginCoverDone();
// 0 from the first quit request until the closing cover has ended, else 1.
int magazineRunning();
