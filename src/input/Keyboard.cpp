/*
 * Turns key events into action flags through a table of key codes. Keyboard::open fills the table,
 * from the defaults and then from the key file, and has to run before events arrive. Each event is
 * translated to a key code and then either sets the slots of the matching entries or, in capture
 * mode, is kept for takeCapturedKey.
 */
#include "input/Keyboard.h"

#include <cstdio>
#include <cstring>

#include "base/debug.h"
#include "input/keyCodes.h"
#include "resfs/LockedPath.h"

namespace {

// Entry i of the key table sets slot ENTRY_SLOT[i].
constexpr KeySlot ENTRY_SLOT[KEY_ENTRIES] = {
    SLOT_ESCAPE,    SLOT_ENTER,     SLOT_SPARE_12,  SLOT_UP_HELD,    SLOT_RIGHT,     SLOT_DOWN_HELD, SLOT_LEFT,
    SLOT_NEXT_LINK, SLOT_PREV_LINK, SLOT_HOME_HELD, SLOT_END_HELD,   SLOT_STYLE,     SLOT_PANEL,     SLOT_HELP,
    SLOT_SEARCH,    SLOT_BACK,      SLOT_PAGE_UP,   SLOT_PAGE_DOWN,  SLOT_PREV_TUNE, SLOT_NEXT_TUNE, SLOT_PAUSE,
    SLOT_SAVE,      SLOT_SILENCE,   SLOT_PLAY_LIST, SLOT_ONE_COLUMN, SLOT_SPARE_26,  SLOT_SPARE_27,  SLOT_SPARE_28,
    SLOT_SPARE_29,  SLOT_SPARE_30,  SLOT_SPARE_31,  SLOT_SPARE_32,   SLOT_INDEX};

constexpr int KEY_FILE_BYTES = KEY_ENTRIES * 4;

// Replaces the key table by the key file when there is one.
Status loadKeyFile() {
    Expected<LockedPath> path = LockedPath::lock(KEY_FILE_NAME);
    if (!path.ok()) return path.takeError();
    FileHandle file = FileHandle::open(path->path(), "rb");
    if (!file) return {};
    unsigned char bytes[KEY_FILE_BYTES];
    bool whole = std::fread(bytes, 1, sizeof bytes, file.get()) == sizeof bytes;
    // The file is closed and its path given back before a short file is reported.
    file.close();
    path->release();
    if (!whole) return KW_ERROR("Invalid keydefs file !");
    // The table is touched only once all 132 bytes are read, so a failed load leaves it unchanged.
    for (int i = 0; i < KEY_ENTRIES; ++i) {
        const unsigned char* b = bytes + i * 4;
        // Entries are little-endian on any processor: bytes 200, 0, 0, 0 give 200.
        keyTable[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return {};
}

}  // namespace

const uint32_t defaultKeyTable[KEY_ENTRIES] = {1,  28, 0,  200, 205, 208, 203, 52, 51, 199, 207,
                                               31, 25, 35, 33,  57,  201, 209, 2,  3,  4,   17,
                                               5,  6,  21, 203, 205, 200, 30,  32, 31, 11,  50};
uint32_t keyTable[KEY_ENTRIES];
Keyboard* theKeyboard = nullptr;

Expected<Keyboard> Keyboard::open() {
    std::memcpy(keyTable, defaultKeyTable, sizeof keyTable);
    KW_TRY(loadKeyFile());
    return Keyboard();
}

void Keyboard::handleKeyEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    handleKeyCode(directInputCode(event.key.keysym.sym), event.type == SDL_KEYDOWN ? 1 : 0);
}

void Keyboard::handleKeyCode(int code, int pressed) {
    if (captureMode == 0) {
        // 0 is what keys unknown to the table translate to; it must not wake a disabled entry.
        if (code == 0) return;
        // The search does not stop at a match, as a code may stand in several entries: by default
        // 203 sets both SLOT_LEFT and SLOT_SPARE_26.
        for (int i = 0; i < KEY_ENTRIES; ++i)
            if (keyTable[i] == uint32_t(code)) slots[ENTRY_SLOT[i]] = pressed;
        return;
    }
    // Clearing the slots keeps actions pressed before the capture from firing during it; entry 0
    // alone still reaches its slot.
    std::memset(slots, 0, sizeof slots);
    capturedKey = code;
    if (uint32_t(code) == keyTable[0]) slots[SLOT_ESCAPE] = pressed;
    capturedDown = pressed;
}

// Returns -1 when the last captured event was a key-up, which set capturedDown to 0, or when the
// key was already taken, which leaves capturedKey at -1 while the key stays down.
int Keyboard::takeCapturedKey() {
    if (capturedDown == 0) return -1;
    int key = capturedKey;
    capturedKey = -1;
    return key;
}
