// How each player back-end loads a tune: the mixing settings of a quality, the file read whole
// into memory and handed to the decoder, and the back-end's own error messages. No sound device
// is involved, so the editors' tool loads tunes exactly as the reader does.
#pragma once
#include <memory>

#include "base/Error.h"
#include "music/ModuleTune.h"

// The `player` setting: 0 chooses the FMOD back-end, anything else the BASS one.
constexpr int PLAYER_FMOD = 0;
constexpr int PLAYER_BASS = 1;

// Mixing rate of a `msxQuality`: 22050 Hz for 2 (normal), 11025 Hz for 3 (poor), 44100 Hz otherwise.
int mixingRate(int quality);

// The BASS back-end's module-load flags: sensitive volume ramping and looping, or looping only
// for the poor quality. Only the ramping bits change how we mix.
constexpr int BASS_MUSIC_FLAGS = 6;
constexpr int BASS_MUSIC_FLAGS_POOR = 4;
int bassMusicFlags(int quality);

// The settings a back-end mixes a tune with at a quality: its rate, a stereo separation of 15 %,
// and volume ramping unless the BASS back-end's poor-quality flags leave it out.
TuneSettings tuneSettingsFor(int player, int quality);

// The FMOD back-end's error numbers that a failed load or start turns into a fatal message.
enum FmodError : int {
    FMOD_OK = 0,
    FMOD_ERR_INIT = 3,  // the output device did not start
    FMOD_ERR_FILE_NOTFOUND = 9,
    FMOD_ERR_FILE_FORMAT = 10,
    FMOD_ERR_FILE_BAD = 11,
    FMOD_ERR_MEMORY = 12,
};
// The message of an error number; "Unknown error" outside 0 … 19.
const char* fmodErrorText(int code);

// True when the name's last three characters are "mo3" in any letter case.
bool isMo3Name(const char* name);

// Loads the tune `name` as the back-end `player` does: a DATA/ name is locked through the
// file-access layer and unlocked right after the load, an external one (external = 1) is opened
// as it is. The FMOD back-end refuses a name ending in mo3 before opening anything ("FMOD: MO3
// format not supported !") and reports a failed load with its error text; the BASS back-end with
// "Can't play the file - open/load/format error (BASS)!". A name the file-access layer cannot lock
// hands back its error.
Expected<std::unique_ptr<ModuleTune>> loadTuneFor(int player, const char* name, int external,
                                                  const TuneSettings& settings);
