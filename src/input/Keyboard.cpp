#include "input/Keyboard.h"

#include <cstdio>
#include <cstring>

#include "resfs/ResourceFile.h"
#include "base/debug.h"
#include "input/keyCodes.h"

namespace {

// Entry i of the key table sets slot kEntrySlot[i].
constexpr int kEntrySlot[KEY_ENTRIES] = {2,  7,  12, 5,  4,  6,  3,  10, 11, 8,  9,
                                         13, 14, 15, 17, 18, 19, 20, 22, 23, 24, 25,
                                         1,  0,  21, 26, 27, 28, 29, 30, 31, 32, 16};

constexpr int kKeyFileBytes = KEY_ENTRIES * 4;

void loadKeyFile() {
    const char* path = orFatal(ResourceFile::lock("DATA/configs/keydefs.cfg"));
    if (FILE* f = std::fopen(path, "rb")) {
        unsigned char bytes[kKeyFileBytes];
        if (std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes) {
            std::fclose(f);
            ResourceFile::unlock(path);
            KW_FATAL("Invalid keydefs file !");
        }
        std::fclose(f);
        for (int i = 0; i < KEY_ENTRIES; ++i) {
            const unsigned char* b = bytes + i * 4;
            keyTable[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
    }
    ResourceFile::unlock(path);
}

}  // namespace

const uint32_t defaultKeyTable[KEY_ENTRIES] = {1,   28,  0,  200, 205, 208, 203, 52,  51,  199, 207,
                                               31,  25,  35, 33,  57,  201, 209, 2,   3,   4,   17,
                                               5,   6,   21, 203, 205, 200, 30,  32,  31,  11,  50};
uint32_t keyTable[KEY_ENTRIES];
Keyboard* theKeyboard = nullptr;

Keyboard::Keyboard() {
    std::memcpy(keyTable, defaultKeyTable, sizeof keyTable);
    loadKeyFile();
}

void Keyboard::handleKeyEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    handleKeyCode(directInputCode(event.key.keysym.sym), event.type == SDL_KEYDOWN ? 1 : 0);
}

void Keyboard::handleKeyCode(int code, int pressed) {
    if (captureMode == 0) {
        // 0 is what keys unknown to the table translate to; it must not wake a disabled entry.
        if (code == 0) return;
        for (int i = 0; i < KEY_ENTRIES; ++i)
            if (keyTable[i] == uint32_t(code)) slots[kEntrySlot[i]] = pressed;
        return;
    }
    std::memset(slots, 0, sizeof slots);
    capturedKey = code;
    if (uint32_t(code) == keyTable[0]) slots[2] = pressed;
    capturedDown = pressed;
}

int Keyboard::takeCapturedKey() {
    if (capturedDown == 0) return -1;
    int key = capturedKey;
    capturedKey = -1;
    return key;
}
