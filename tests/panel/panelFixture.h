// Shared set-up of the panel tests: a clock the test moves by hand (ticks and time of day), a 640x480 screen, and a
// background whose every row has its own colour so that band cuts can be read back.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/debug.h"
#include "gfx/gfx.h"
#include "panel/Panel.h"
#include "panel/panelTime.h"
#include "support/TestDir.h"
#include "support/errorText.h"
#include "support/fixturePictures.h"

// The colour of background row y.
inline uint32_t rowColour(int y) { return 0x00100000u | uint32_t(y + 1); }

// "prefix<i>.png" (built with snprintf: g++ 12 warns falsely about string concatenation here).
inline std::string numberedPng(const char* prefix, int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%i.png", prefix, i);
    return name;
}

// bg.png: 640 x height, row y in rowColour(y).
inline void writeBackground(const std::string& name = "bg.png", int height = 480) {
    std::vector<uint32_t> pixels(640 * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 640; ++x) pixels[size_t(y) * 640 + x] = rowColour(y);
    writePng(name, 640, height, pixels);
}

class PanelTest : public InTempDir {
protected:
    static inline uint32_t now = 1000;
    static inline TimeOfDay timeOfDay{12, 0, 0};

    void SetUp() override {
        now = 1000;
        setClock([] { return now; });
        panelLocalTime = [] { return timeOfDay; };
        writeFile("data.rs", "");
        createPix(screen, 640, 480);
        clearScreen();
    }
    void TearDown() override {
        panels.clear();
        freePix(screen);
        setClock(nullptr);
        resetPanelTime();
    }

    // A panel the test expects to build (a failure is the fatal stop); it lives until the test ends.
    Panel& openPanel(const char* background, int topHeight, int bottomStart, const char* maskName) {
        panels.push_back(orFatal(Panel::open(background, topHeight, bottomStart, maskName)));
        return *panels.back();
    }

    void clearScreen() { clearRect(0, 0, 0, 640, 480, screen, CLEAR_SOLID, 1.0f); }
    uint32_t at(int x, int y) const { return screen.pixels[y * screen.width + x]; }

    Pix screen;
    std::vector<std::unique_ptr<Panel>> panels;
};
