// The two player back-ends over libopenmpt and the AudioDevice, step by step as the libraries
// they replace were driven.
#include <cstdio>
#include <cstring>

#include "base/debug.h"
#include "input/SetupSettings.h"
#include "music/AudioDevice.h"
#include "music/MusicBackEnd.h"
#include "music/tuneLoad.h"

float fmodVersion() { return 3.40f; }
unsigned bassVersion() { return 0x00020001; }

namespace {

constexpr double FMOD_COMPILED_VERSION = 3.40;
constexpr int FMOD_MAX_VOLUME = 255;
constexpr int BASS_MAX_VOLUME = 100;
constexpr unsigned BASS_EXPECTED_VERSION = 0x00020001;

bool isSilence(const char* name) { return std::strcmp(name, "+SILENCE") == 0; }

// --- FMOD (player 0) ---------------------------------------------------------------------------

struct FmodState {
    int quality = 1;
    int songLoaded = 0;
};
FmodState gFmod;

void fmodStart() {
    gFmod = FmodState{};
    gFmod.quality = theSetup.msxQuality;
    std::printf("\n FMOD version %f [compiled witch version: %f] \n\n", double(fmodVersion()), FMOD_COMPILED_VERSION);
    std::fflush(stdout);
    // The library was set to its DirectSound output (2), the first driver (0), the quality mixer (4)
    // and 40 software channels. Our device has one output and libopenmpt mixes every channel of a
    // module, so only the rate is left to choose.
    if (!AudioDevice::open(mixingRate(gFmod.quality)) || !AudioDevice::start()) {
        AudioDevice::close();
        KW_FATAL("%s", fmodErrorText(FMOD_ERR_INIT));
    }
    std::printf("\n DriverName = %s ", AudioDevice::driverName());
    KW_LOG("FMOD: DriverName = %s ", AudioDevice::driverName());
    std::fflush(stdout);
}

void fmodPlay(const char* name, int external) {
    if (isMo3Name(name)) KW_FATAL("FMOD: MO3 format not supported !");
    if (gFmod.songLoaded || isSilence(name)) {
        AudioDevice::setTune(nullptr);
        if (isSilence(name)) return;
    }
    AudioDevice::setTune(loadTuneFor(PLAYER_FMOD, name, external, tuneSettingsFor(PLAYER_FMOD, gFmod.quality)));
    AudioDevice::play();
    AudioDevice::setVolume(double(FMOD_MAX_VOLUME) / FMOD_MAX_VOLUME);
    gFmod.songLoaded = 1;
}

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
    int musicFlags = BASS_MUSIC_FLAGS;
    int songLoaded = 0;
};
BassState gBass;

void bassStart() {
    gBass = BassState{};
    if (bassVersion() != BASS_EXPECTED_VERSION) KW_FATAL("BASS version 1.2 was not loaded !");
    gBass.quality = theSetup.msxQuality;
    gBass.musicFlags = bassMusicFlags(gBass.quality);
    // The poor quality asked the library for 8-bit output; our device stays 16-bit at every rate.
    if (!AudioDevice::open(mixingRate(gBass.quality))) {
        KW_LOG("Cannot init BASS");
        return;
    }
    if (!AudioDevice::start()) {
        AudioDevice::close();
        KW_LOG("Cannot init BASS");
        return;
    }
    gBass.bassReady = 1;
}

void bassPlay(const char* name, int external) {
    if (!gBass.bassReady) return;
    if (gBass.songLoaded || isSilence(name)) {
        AudioDevice::setTune(nullptr);
        if (isSilence(name)) return;
    }
    AudioDevice::setTune(loadTuneFor(PLAYER_BASS, name, external, tuneSettingsFor(PLAYER_BASS, gBass.quality)));
    AudioDevice::play();
    AudioDevice::setVolume(double(BASS_MAX_VOLUME) / BASS_MAX_VOLUME);
    gBass.songLoaded = 1;
}

void bassPause() {
    if (gBass.bassReady) AudioDevice::stop();
}

void bassResume() {
    if (!gBass.bassReady) return;
    AudioDevice::play();
    AudioDevice::setVolume(double(BASS_MAX_VOLUME) / BASS_MAX_VOLUME);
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
