// The opening and closing covers: full-screen pictures drawn frame by frame into the back
// buffer. The opening cover shows for four seconds while the music starts; the closing cover
// fades in, stays, cross-fades into the last picture and then ends the program.
#pragma once
#include <cstdint>
#include <functional>

#include "base/Error.h"
#include "gfx/gfx.h"

// One frame of the opening cover. The first frame loads DATA/panels/begcover.png (the error
// "Wrong cover sizes !" unless 640 x 480), draws it and calls startMusic (whose error it hands
// back); the frame at which 4000 ms have passed draws nothing, frees it and returns true: the
// cover is over.
Expected<bool> drawBeginCover(Pix& destination, const std::function<Status()>& startMusic);
void freeBeginCover();

// One frame of the closing cover. Loads DATA/panels/endcover.jpg and DATA/panels/last_cover.png
// on its first frame (the same size rule); the first frame after 10000 ms frees them, raises the
// escape action, which ends the program, and returns true: the cover is over.
Expected<bool> drawEndCover(Pix& destination);
void freeEndCover();

// Back to the state at start (tests run several sessions in one process).
void resetCovers();
