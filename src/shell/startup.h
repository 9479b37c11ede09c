// The steps of the reader's start-up that do not need the magazine: the settings summary, the
// video flags, the icon, the driver and surface reports and the pixel-layout check.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>

#include "base/Error.h"
#include "input/SetupSettings.h"

// The summary of the settings, as printed on standard output before the media layer starts.
void printSettingsSummary(const SetupSettings& s, FILE* out);
// The flags of the 640x480 mode: full screen only for fullScreen 1, double buffer, hardware.
uint32_t videoFlagsFor(const SetupSettings& s);
// Loads DATA/panels/icon.bmp, gives it to the window manager (no check that it loaded) and frees
// it; the error of the file-access layer when the name cannot be locked.
Status setWindowIcon();
// The soft cursor hides the system pointer for the whole run.
void setupCursor(const SetupSettings& s);
void logDriverProps(const SDL_VideoInfo* info);
void logSurfaceFormat(const SDL_PixelFormat* format);
// The screen format (0 ARGB, 1 RGB555, 2 RGB565) for the requested depth and the surface's masks;
// the error "32Bit set, but not ARGB format !", "16Bit set, ..." / "15Bit set, ..." or
// "Unsupported video format !" for a layout the drawing code cannot write.
Expected<int> checkPixelLayout(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue);
