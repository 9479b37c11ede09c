// The music controller's state, for tests: they read it and put a back-end of their own in place
// of the one the settings choose.
#pragma once
#include <array>
#include <vector>

#include "music/MusicBackEnd.h"

constexpr int MUSIC_NAME_SIZE = 1024;  // a tune name keeps at most 1023 characters
constexpr int MUSIC_MAX_TUNES = 1024;

struct MusicState {
    int musicActive = 0;   // the music switch was on at start, and stop has not come yet
    int playListMode = 0;  // each finished tune moves on to the next one
    int tuneFinished = 0;  // the back-end's last finished report
    int paused = 0;
    int currentTune = 0;
    char currentName[MUSIC_NAME_SIZE] = {};  // the last name handed to the back-end
    std::vector<std::array<char, MUSIC_NAME_SIZE>> tuneNames;  // the module list, in file order
};
const MusicState& musicState();

// The back-end Music::start uses from now on instead of the settings' choice; null gives the
// choice back. The back-end must outlive its use.
void setMusicBackEndForTests(const MusicBackEnd* backEnd);
