#include "music/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "base/newCount.h"

namespace {

// Everything the audio thread reads; the main thread changes it only under SDL_LockAudio.
struct DeviceState {
    bool open = false;
    int rate = 0;
    std::unique_ptr<ModuleTune> tune;
    bool playing = false;
    double volume = 1.0;
};
DeviceState gDevice;
char gDriverName[64];

// About 23 ms of sound per call at every rate.
Uint16 bufferFrames(int rate) {
    if (rate <= 11025) return 256;
    if (rate <= 22050) return 512;
    return 1024;
}

// SDL's audio thread: renders the tune straight into SDL's buffer, or silence.
void fillBuffer(void*, Uint8* stream, int bytes) {
    ModuleTune* tune = gDevice.tune.get();
    if (!tune || !gDevice.playing || gDevice.volume <= 0.0) {
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    tune->render(reinterpret_cast<int16_t*>(stream), size_t(bytes) / (2 * sizeof(int16_t)));
}

class AudioLock {
public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

}  // namespace

namespace AudioDevice {

bool open(int rate) {
    close();
    UncountedNews mediaLayer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = bufferFrames(rate);
    wanted.callback = fillBuffer;
    // Without a spec to receive, SDL converts to exactly this format itself.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    gDevice.open = true;
    gDevice.rate = rate;
    gDevice.playing = false;
    gDevice.volume = 1.0;
    if (!SDL_AudioDriverName(gDriverName, sizeof gDriverName)) gDriverName[0] = '\0';
    return true;
}

bool start() {
    if (!gDevice.open) return false;
    UncountedNews mediaLayer;
    SDL_PauseAudio(0);
    return SDL_GetAudioStatus() == SDL_AUDIO_PLAYING;
}

void close() {
    if (!gDevice.open) return;
    {
        UncountedNews mediaLayer;
        // Once this returns the audio thread is gone.
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    gDevice.tune.reset();
    gDevice.open = false;
    gDevice.rate = 0;
    gDevice.playing = false;
    gDriverName[0] = '\0';
}

const char* driverName() { return gDriverName; }

void setTune(std::unique_ptr<ModuleTune> tune) {
    if (!gDevice.open) return;
    if (tune) tune->setVolume(gDevice.volume);
    {
        AudioLock lock;
        gDevice.tune.swap(tune);
        gDevice.playing = false;
    }
    // `tune` now holds the old one, freed here while the audio thread goes on.
}

void play() {
    if (!gDevice.open) return;
    AudioLock lock;
    if (!gDevice.tune) return;
    gDevice.tune->restart();
    gDevice.playing = true;
}

void stop() {
    if (!gDevice.open) return;
    AudioLock lock;
    gDevice.playing = false;
}

void setVolume(double fraction) {
    if (!gDevice.open) return;
    AudioLock lock;
    gDevice.volume = fraction;
    if (gDevice.tune) gDevice.tune->setVolume(fraction);
}

int finished() { return gDevice.tune ? gDevice.tune->finished() : 0; }

Status status() {
    Status s;
    if (!gDevice.open) return s;
    AudioLock lock;
    s.open = true;
    s.rate = gDevice.rate;
    s.hasTune = gDevice.tune != nullptr;
    s.playing = gDevice.playing;
    s.volume = gDevice.volume;
    s.positionSeconds = gDevice.tune ? gDevice.tune->positionSeconds() : 0.0;
    return s;
}

}  // namespace AudioDevice
