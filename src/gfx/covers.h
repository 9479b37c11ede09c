// The opening and closing covers: full-screen pictures drawn frame by frame into the back
// buffer. The opening cover shows for four seconds while the music starts; the closing cover
// fades in, stays, cross-fades into the last picture and then ends the program.
#pragma once
#include <cstdint>
#include <functional>

#include "gfx/gfx.h"

// One frame of the opening cover; nothing once it is done. The first frame loads
// DATA/panels/begcover.png (fatal "Wrong cover sizes !" unless 640 x 480), draws it and calls
// startMusic; the frame at which 4000 ms have passed draws nothing, frees it and ends the cover.
void drawBeginCover(Pix& destination, const std::function<void()>& startMusic);
int beginCoverDone();
void freeBeginCover();

// The first quit request: the closing cover starts with the next frame.
void startEndCover();
// 1 while no closing cover runs (and again once it has ended).
int magazineRunning();
// One frame of the closing cover; nothing while magazineRunning is 1. Loads
// DATA/panels/endcover.jpg and DATA/panels/last_cover.png on its first frame; the first frame
// after 10000 ms frees them and raises the escape action, which ends the program.
void drawEndCover(Pix& destination);
void freeEndCover();

// Back to the state at start (tests run several sessions in one process).
void resetCovers();
