/*
 * Colours each pixel by adding its plasma map byte to two moving waves and looking the sum up in a
 * cyclic palette. effectUpdate must run before effectDraw: its first call builds the tables and
 * notes the start time, later ones only derive the phase from the clock. All state sits in
 * gEffect, and effectStop merely clears its started flag.
 */
#include "engine/effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/clock.h"
#include "engine/EngineState.h"

namespace {

struct Effect {
    int started = 0;
    uint32_t startTicks = 0;
    int phase = 0;  // advances about 60 steps a second
    uint8_t wave[256];
    uint32_t palette[256];
};

Effect gEffect;

// One full sine period over 256 entries, scaled to 0 to 255: entry 0 is 127, entry 64 is 255.
// Indices masked with 255 therefore wrap without a jump.
uint8_t waveAt(int i) { return uint8_t(127.5 + 127.5 * std::sin(i * 2.0 * M_PI / 256.0)); }

// Deep blue through teal to amber and back, so that the cycle has no seam.
uint32_t paletteAt(int i) {
    double a = i * 2.0 * M_PI / 256.0;
    // Each channel is the same sine shifted by some radians and scaled to its own peak; red is 115
    // at entry 0 and 230 at entry 64.
    auto channel = [a](double shift, double scale) {
        double v = 0.5 + 0.5 * std::sin(a + shift);
        return uint32_t(std::lround(v * scale));
    };
    return channel(0.0, 230.0) << 16 | channel(2.0, 170.0) << 8 | channel(4.0, 200.0);
}

void prepareTables() {
    for (int i = 0; i < 256; ++i) {
        gEffect.wave[i] = waveAt(i);
        gEffect.palette[i] = paletteAt(i);
    }
}

}  // namespace

void effectUpdate() {
    if (!gEffect.started) {
        prepareTables();
        gEffect.started = 1;
        gEffect.startTicks = kwTicks();
    }
    // Taken from elapsed time and not from a frame count, so the speed does not depend on the
    // frame rate: 500 ms give phase 30.
    gEffect.phase = int((kwTicks() - gEffect.startTicks) * 60 / 1000);
}

void effectDraw(Pix& view) {
    if (!gEffect.started || !view.pixels) return;
    const Pix8& map = theEngine.plasmaMap;
    const int phase = gEffect.phase;
    for (int y = 0; y < view.height; ++y) {
        // Rows follow each other without a gap, view.width pixels apart.
        uint32_t* row = view.pixels + size_t(y) * view.width;
        const uint8_t* mapRow = map.pixels && y < map.height ? map.pixels + size_t(y) * map.width : nullptr;
        const int mapped = mapRow ? std::min(view.width, map.width) : 0;  // beyond the map: byte 0
        const int yWave = gEffect.wave[(y * 2 + phase * 3) & 255];
        auto colourAt = [&](int x, int m) {
            // At phase 0, pixel (0, 0) with map byte 10 gives 10 + 127 + 127 = 264, which the mask
            // turns into palette entry 8.
            return gEffect.palette[(m + yWave + gEffect.wave[(x + phase * 2) & 255] + phase) & 255];
        };
        int x = 0;
        for (; x < mapped; ++x) row[x] = colourAt(x, mapRow[x]);
        for (; x < view.width; ++x) row[x] = colourAt(x, 0);
    }
}

void effectStop() { gEffect.started = 0; }
