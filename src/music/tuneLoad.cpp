/*
 * Turns a tune name into a decoded module held in memory, choosing mixing settings and error
 * wording by player. Control enters at loadTuneFor, which reaches loadFromPath either directly for
 * an external name or through loadFromResource, which locks the name first. A failed load travels
 * back as a null tune plus an FmodError number, and only loadTuneFor turns that into a message.
 * Nothing is kept between calls.
 */
#include "music/tuneLoad.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "resfs/LockedPath.h"

namespace {

// Indexed by error number, so the order is fixed: the FmodError values 3 and 9 to 12 must land on
// their own texts.
const char* const FMOD_ERROR_TEXTS[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Tried to use an advanced EAX2 command on a non EAX2 enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};
constexpr int FMOD_ERROR_COUNT = int(sizeof FMOD_ERROR_TEXTS / sizeof FMOD_ERROR_TEXTS[0]);

constexpr int BASS_MUSIC_RAMP_BITS = 3;  // normal and sensitive ramping

// Reads a whole file; the error number says what went wrong (FMOD_ERR_FILE_NOTFOUND or
// FMOD_ERR_FILE_BAD), FMOD_OK when it was read.
FmodError readWholeFile(const char* path, std::vector<unsigned char>& bytes) {
    FileHandle file = FileHandle::open(path, "rb");
    if (!file) return FMOD_ERR_FILE_NOTFOUND;
    constexpr size_t CHUNK = 1 << 16;
    FmodError result = FMOD_OK;
    for (;;) {
        // Grow by one chunk, read, then trim to what arrived. A file of 70000 bytes takes 65536
        // and then 4464; one of exactly 65536 needs a second pass that reads 0. An empty file ends
        // as FMOD_OK with no bytes, leaving the verdict to the decoder.
        const size_t had = bytes.size();
        bytes.resize(had + CHUNK);
        const size_t got = std::fread(bytes.data() + had, 1, CHUNK, file.get());
        bytes.resize(had + got);
        // A short read means either the end of the file or a read error; only ferror tells them
        // apart.
        if (got < CHUNK) {
            if (std::ferror(file.get())) result = FMOD_ERR_FILE_BAD;
            break;
        }
    }
    return result;
}

// Reads and decodes; on failure returns null with the error number in `error`.
std::unique_ptr<ModuleTune> loadFromPath(const char* path, const TuneSettings& settings, FmodError& error) {
    std::vector<unsigned char> bytes;
    error = readWholeFile(path, bytes);
    if (error) return nullptr;
    TuneError why = TuneError::NONE;
    auto tune = ModuleTune::fromMemory(bytes.data(), bytes.size(), settings, &why);
    // Every decoder failure except lack of memory is reported as an unknown format. On success the
    // error stays FMOD_OK from the read.
    if (!tune) error = why == TuneError::OUT_OF_MEMORY ? FMOD_ERR_MEMORY : FMOD_ERR_FILE_FORMAT;
    return tune;
}

// The decoder keeps the whole module in memory: the file goes back as soon as it is read.
Expected<std::unique_ptr<ModuleTune>> loadFromResource(const char* name, const TuneSettings& settings,
                                                       FmodError& error) {
    // The lock lasts until this function returns, so it covers the whole read. A lock failure
    // comes back as an error, a load failure as a null tune with its number in `error`.
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    return loadFromPath(path->path(), settings, error);
}

}  // namespace

int mixingRate(int quality) {
    if (quality == 2) return 22050;
    if (quality == 3) return 11025;
    return 44100;
}

int bassMusicFlags(int quality) { return quality == 3 ? BASS_MUSIC_FLAGS_POOR : BASS_MUSIC_FLAGS; }

TuneSettings tuneSettingsFor(int player, int quality) {
    TuneSettings settings;
    settings.rate = mixingRate(quality);
    settings.stereoSeparation = 15;
    // For BASS, 6 & 3 = 2 turns ramping on, while the poor quality's 4 & 3 = 0 leaves it off.
    settings.volumeRamping = player == PLAYER_FMOD || (bassMusicFlags(quality) & BASS_MUSIC_RAMP_BITS) != 0;
    return settings;
}

const char* fmodErrorText(int code) {
    return code >= 0 && code < FMOD_ERROR_COUNT ? FMOD_ERROR_TEXTS[code] : "Unknown error";
}

bool isMo3Name(const char* name) {
    const size_t length = std::strlen(name);
    // The length test keeps the pointer from landing before the start of a short name. No dot is
    // required.
    return length >= 3 && strcasecmp(name + length - 3, "mo3") == 0;
}

Expected<std::unique_ptr<ModuleTune>> loadTuneFor(int player, const char* name, int external,
                                                  const TuneSettings& settings) {
    if (player == PLAYER_FMOD && isMo3Name(name)) return KW_ERROR("FMOD: MO3 format not supported !");
    FmodError error = FMOD_OK;
    std::unique_ptr<ModuleTune> tune;
    if (external) {
        tune = loadFromPath(name, settings, error);
    } else {
        Expected<std::unique_ptr<ModuleTune>> loaded = loadFromResource(name, settings, error);
        // Only lock errors leave here, with their own text; a null tune passes on to the check
        // below.
        if (!loaded.ok()) return loaded.takeError();
        tune = std::move(*loaded);
    }
    if (!tune) {
        if (player == PLAYER_FMOD) return KW_ERROR("%s", fmodErrorText(error));
        return KW_ERROR("Can't play the file - open/load/format error (BASS)!");
    }
    return tune;
}
