// The six operations the music controller needs from a player back-end, and the two back-ends
// of the `player` setting. Both decode with libopenmpt and sound through the AudioDevice.
#pragma once
#include <functional>

#include "base/Error.h"

struct MusicBackEnd {
    // Afterwards tunes can be played (the BASS back-end may instead stay silent for good); the
    // error the reader stops with when the back-end cannot start.
    std::function<Status()> start;
    // "+SILENCE" frees the current tune; any other name frees it, loads the named module (a
    // DATA/ name unless external) and plays it from its start at full volume. A tune that does
    // not load hands back the back-end's load error.
    std::function<Status(const char* name, int external)> play;
    // The tune stops sounding.
    std::function<void()> pause;
    // The current tune plays again from its start.
    std::function<void()> resume;
    // 1 once the current tune has reached its end.
    std::function<int()> finished;
    // Closes the sound device and frees the tune.
    std::function<void()> shutDown;
};

// player 0: prints its version and driver; the device open error when the device does not start.
const MusicBackEnd& fmodBackEnd();
// player 1: "BASS version 1.2 was not loaded !" for a wrong library version; logs "Cannot init
// BASS" and stays silent when the device does not start.
const MusicBackEnd& bassBackEnd();

// The version numbers our layer answers for the two libraries it stands in for.
float fmodVersion();
unsigned bassVersion();
