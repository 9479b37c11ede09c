// The program-wide start-up settings: chosen in the setup form, kept in DATA/configs/setup.cfg,
// read by every subsystem.
#pragma once
#include "base/Error.h"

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

// The settings file: a 1084-byte record, fifteen 32-bit little-endian integers in field order,
// then the external music file name in a zero-padded 1024-byte field.
constexpr int SETUP_FILE_BYTES = 1084;
constexpr const char* SETUP_FILE_NAME = "DATA/configs/setup.cfg";

// Reads the settings file over theSetup; silent when there is none; a value out of range is the
// error "\n SetupFile fucked !" (theSetup then stays as it was). A short file leaves the fields
// it lacks as they were. The errors of the file-access layer are handed on.
Status readSetupFile();
// Writes theSetup in the file layout; silently nothing when the file cannot be opened. The errors
// of the file-access layer are handed on.
Status writeSetupFile();
