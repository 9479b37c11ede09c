// The two player back-ends over libopenmpt and the AudioDevice, step by step as the libraries
// they replace were driven.
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "base/debug.h"
#include "input/SetupSettings.h"
#include "music/AudioDevice.h"
#include "music/MusicBackEnd.h"
#include "music/tuneLoad.h"

float fmodVersion() { return 3.40f; }
unsigned bassVersion() { return 0x00020001; }

namespace {

constexpr double FMOD_COMPILED_VERSION = 3.40;
constexpr int BASS_MAX_VOLUME = 100;
constexpr unsigned BASS_EXPECTED_VERSION = 0x00020001;

bool isSilence(const char* name) { return std::strcmp(name, "+SILENCE") == 0; }

// Opens and starts the device at the quality's rate; on failure nothing stays open.
bool openDevice(int quality) {
    if (AudioDevice::open(mixingRate(quality)) && AudioDevice::start()) return true;
    AudioDevice::close();
    return false;
}

// Both players free the tune they hold before anything else (one module at most in memory), stay
// quiet for "+SILENCE", and play a new tune at full volume (255 of 255, 100 of 100).
::Status playTune(int player, int quality, const char* name, int external) {
    AudioDevice::setTune(nullptr);
    if (isSilence(name)) return {};
    Expected<std::unique_ptr<ModuleTune>> tune = loadTuneFor(player, name, external, tuneSettingsFor(player, quality));
    if (!tune.ok()) return tune.takeError();
    AudioDevice::setTune(std::move(*tune));
    AudioDevice::play();
    AudioDevice::setVolume(1.0);
    return {};
}

// --- FMOD (player 0) ---------------------------------------------------------------------------

struct FmodState {
    int quality = 1;
};
FmodState gFmod;

::Status fmodStart() {
    gFmod = FmodState{};
    gFmod.quality = theSetup.msxQuality;
    std::printf("\n FMOD version %f [compiled witch version: %f] \n\n", double(fmodVersion()), FMOD_COMPILED_VERSION);
    std::fflush(stdout);
    // The library was set to its DirectSound output (2), the first driver (0), the quality mixer (4)
    // and 40 software channels. Our device has one output and libopenmpt mixes every channel of a
    // module, so only the rate is left to choose.
    if (!openDevice(gFmod.quality)) return KW_ERROR("%s", fmodErrorText(FMOD_ERR_INIT));
    std::printf("\n DriverName = %s ", AudioDevice::driverName());
    KW_LOG("FMOD: DriverName = %s ", AudioDevice::driverName());
    std::fflush(stdout);
    return {};
}

::Status fmodPlay(const char* name, int external) { return playTune(PLAYER_FMOD, gFmod.quality, name, external); }

void fmodPause() { AudioDevice::stop(); }
void fmodResume() { AudioDevice::play(); }
int fmodFinished() { return AudioDevice::finished(); }

void fmodShutDown() {
    AudioDevice::setVolume(0.0);
    AudioDevice::stop();
    AudioDevice::setTune(nullptr);
    AudioDevice::close();
}

// --- BASS (player 1) ---------------------------------------------------------------------------

struct BassState {
    int bassReady = 0;
    int quality = 1;
};
BassState gBass;

::Status bassStart() {
    gBass = BassState{};
    if (bassVersion() != BASS_EXPECTED_VERSION) return KW_ERROR("BASS version 1.2 was not loaded !");
    gBass.quality = theSetup.msxQuality;
    // The poor quality asked the library for 8-bit output; our device stays 16-bit at every rate.
    if (!openDevice(gBass.quality)) {
        KW_LOG("Cannot init BASS");
        return {};
    }
    gBass.bassReady = 1;
    return {};
}

::Status bassPlay(const char* name, int external) {
    if (!gBass.bassReady) return {};
    return playTune(PLAYER_BASS, gBass.quality, name, external);
}

void bassPause() {
    if (gBass.bassReady) AudioDevice::stop();
}

void bassResume() {
    if (!gBass.bassReady) return;
    AudioDevice::play();
    AudioDevice::setVolume(1.0);
}

int bassFinished() { return gBass.bassReady ? AudioDevice::finished() : 0; }

void bassShutDown() {
    if (!gBass.bassReady) return;
    // The fade of the original steps straight through, without waiting between the steps.
    for (int volume = BASS_MAX_VOLUME; volume >= 1; --volume) AudioDevice::setVolume(double(volume) / BASS_MAX_VOLUME);
    AudioDevice::close();
    gBass.bassReady = 0;
}

}  // namespace

const MusicBackEnd& fmodBackEnd() {
    static const MusicBackEnd backEnd{fmodStart, fmodPlay, fmodPause, fmodResume, fmodFinished, fmodShutDown};
    return backEnd;
}

const MusicBackEnd& bassBackEnd() {
    static const MusicBackEnd backEnd{bassStart, bassPlay, bassPause, bassResume, bassFinished, bassShutDown};
    return backEnd;
}
