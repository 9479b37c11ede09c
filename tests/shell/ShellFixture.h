// Shell tests run in a fresh folder with an empty data.rs, so DATA/ names are plain files there.
#pragma once
#include <SDL/SDL.h>

#include <string>

#include "base/debug.h"
#include "input/Keyboard.h"
#include "input/MouseState.h"
#include "input/SetupSettings.h"
#include "resfs/ResourceFile.h"
#include "shell/inputScript.h"
#include "support/TestDir.h"
#include "support/keyEvent.h"

class ShellTest : public InTempDir {
protected:
    void SetUp() override {
        writeFile("data.rs", "");
        ResourceFile::resetForTests();
        setSetupDefaults(theSetup);
        lastPressedButton = 0;
        mouseHidden = 0;
    }
    void TearDown() override {
        clearInputScript();
        ResourceFile::resetForTests();
    }
};

// The 33 key codes as the key file stores them.
inline std::string keyFileBytes(const uint32_t* codes, size_t extraBytes = 0) {
    std::string bytes;
    for (int i = 0; i < KEY_ENTRIES; ++i)
        for (int b = 0; b < 4; ++b) bytes += char((codes[i] >> (8 * b)) & 0xff);
    return bytes + std::string(extraBytes, '\x7f');
}
