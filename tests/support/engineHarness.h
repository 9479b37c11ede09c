// The engine run in-process, for the engine tests and benchmarks: a 32-bit memory screen, a
// clock that moves a fixed step with every picture shown (so every animation ends), the input
// objects with scripted key states, and everything put back afterwards.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/ReaderServices.h"

struct SDL_Surface;

class EngineHarness {
public:
    // Everything but the engine itself: call start() for engineStart. The settings are the
    // defaults with the music off; change theSetup before start().
    EngineHarness();
    // Stops the engine if it runs and puts the program-wide state back.
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // engineStart and engineFrame; an error is the fatal stop, as in the reader.
    void start();
    void stop();
    // One pass of the event loop without events.
    void frame();
    // Frames until the opening cover and its dissolve are over, then one more.
    void skipOpeningCover();

    static inline uint32_t now = 0;
    static inline uint32_t step = 10;  // milliseconds a shown picture moves the clock
    static inline int pictures = 0;    // pictures shown since the harness was made
    SDL_Surface* screen = nullptr;
    bool started = false;
    std::unique_ptr<ReaderServices> services;
};
