// One tracker module decoded by libopenmpt, and the render path every sound output of the reader
// shares: the sound device's callback, the editors' tool and the benchmarks.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

struct openmpt_module;

// How a tune is mixed.
struct TuneSettings {
    int rate = 44100;             // frames per second
    int stereoSeparation = 15;    // per cent of the module's own panning
    int volumeRamping = 1;        // 0: volume changes jump, as the poor-quality mixer does
};

// Why a module did not load.
enum class TuneError { NONE, NOT_A_MODULE, OUT_OF_MEMORY };

class ModuleTune {
public:
    // Decodes a whole module from memory; the bytes may be dropped afterwards. Null when
    // libopenmpt does not read them as a module (with the reason in `error`, when given).
    static std::unique_ptr<ModuleTune> fromMemory(const void* data, size_t size, const TuneSettings& settings,
                                                  TuneError* error = nullptr);
    ~ModuleTune();
    ModuleTune(const ModuleTune&) = delete;
    ModuleTune& operator=(const ModuleTune&) = delete;

    // Fills `frames` stereo frames of 16-bit samples. When the tune reaches its end it raises the
    // finished flag (the first time only) and goes on from its start (or from the loop point the
    // module names), so the buffer is always full. Returns where in this buffer the tune first ended, or `frames` when it did not end in
    // it. Allocates nothing of ours and takes no lock: the sound device's callback calls it.
    size_t render(int16_t* out, size_t frames);
    // Back to the start of the song; the finished flag stays as it is.
    void restart();
    // 1 once the tune has reached its end; safe to read from any thread.
    int finished() const { return finished_.load(std::memory_order_acquire); }
    // The output level as a fraction of full volume (0 … 1); 0 is left to the caller (silence).
    void setVolume(double fraction);
    // The settings the tune was loaded with.
    const TuneSettings& settings() const { return settings_; }
    double positionSeconds() const;

private:
    ModuleTune(openmpt_module* module, const TuneSettings& settings);
    openmpt_module* module_;
    TuneSettings settings_;
    std::atomic<int> finished_{0};
};
