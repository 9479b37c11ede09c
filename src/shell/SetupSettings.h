// The program-wide start-up settings: chosen in the setup form, kept in DATA/configs/setup.cfg,
// read by every subsystem.
#pragma once

struct SetupSettings {
    int useSimd = 1;
    int useMmx = 1;
    int fullScreen = 1;
    int mouseSleepDelay = 2000;
    int scrollFadeTime = 2000;
    int doubleBuffered = 1;
    int softCursor = 0;
    int msxQuality = 1;
    int msxOn = 1;
    int startTune = 0;
    int hwSurfaces = 1;
    int directXBlit = 0;
    int oneColumn = 0;
    int bitsPerPixel = 32;
    int player = 1;
    char externalMsxFile[1024] = {};
};

// The one instance the program reads; tests set and reset it freely.
extern SetupSettings theSetup;

// Puts every setting back to its default (the program entry does this before the setup form).
void setSetupDefaults(SetupSettings& s);
