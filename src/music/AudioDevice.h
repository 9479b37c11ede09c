// The sound device: SDL's audio at one mixing rate, 16-bit stereo, fed on SDL's audio thread by
// the current tune's render path. Both player back-ends play through it; it holds at most one
// tune, which the main thread swaps only while holding the device's lock, so the audio thread
// never sees a tune that is being freed.
#pragma once
#include <memory>

#include "music/ModuleTune.h"

namespace AudioDevice {
// Starts SDL's audio and opens the device at `rate`, not yet sounding. False when either fails;
// nothing stays open then.
bool open(int rate);
// Lets the device call for sound. False when it does not run.
bool start();
// Closes the device and SDL's audio and frees the tune. Harmless when not open.
void close();
// The name of SDL's audio driver in use ("" when closed).
const char* driverName();

// Puts `tune` in place of the current one (null: nothing), not sounding until play(). The old
// tune is freed after the swap, outside the device's lock.
void setTune(std::unique_ptr<ModuleTune> tune);
// The current tune sounds again from its start.
void play();
// The current tune falls silent where it is.
void stop();
// The output level, 0 … 1; 0 is silence.
void setVolume(double fraction);
// 1 once the current tune has reached its end; 0 without a tune.
int finished();

// What the device is doing, read under its lock (for tests and the tool's checks).
struct Status {
    bool open = false;
    int rate = 0;
    bool hasTune = false;
    bool playing = false;
    double volume = 0.0;
    double positionSeconds = 0.0;
};
Status status();
}  // namespace AudioDevice
