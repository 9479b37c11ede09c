// Keyboard actions: every key event goes to the one Keyboard, which maps the key's code to action
// slots through the 33-entry key table; the engine reads the actions by name once per frame.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "base/Error.h"

constexpr int KEY_ENTRIES = 33;

// The action slots, named by what reads them; the spare ones are recorded like the others but
// read by nothing.
enum KeySlot : int {
    SLOT_PLAY_LIST = 0,
    SLOT_SILENCE = 1,
    SLOT_ESCAPE = 2,
    SLOT_LEFT = 3,
    SLOT_RIGHT = 4,
    SLOT_UP_HELD = 5,
    SLOT_DOWN_HELD = 6,
    SLOT_ENTER = 7,
    SLOT_HOME_HELD = 8,
    SLOT_END_HELD = 9,
    SLOT_NEXT_LINK = 10,
    SLOT_PREV_LINK = 11,
    SLOT_SPARE_12 = 12,
    SLOT_STYLE = 13,
    SLOT_PANEL = 14,
    SLOT_HELP = 15,
    SLOT_INDEX = 16,
    SLOT_SEARCH = 17,
    SLOT_BACK = 18,
    SLOT_PAGE_UP = 19,
    SLOT_PAGE_DOWN = 20,
    SLOT_ONE_COLUMN = 21,
    SLOT_PREV_TUNE = 22,
    SLOT_NEXT_TUNE = 23,
    SLOT_PAUSE = 24,
    SLOT_SAVE = 25,
    SLOT_SPARE_26 = 26,
    SLOT_SPARE_27 = 27,
    SLOT_SPARE_28 = 28,
    SLOT_SPARE_29 = 29,
    SLOT_SPARE_30 = 30,
    SLOT_SPARE_31 = 31,
    SLOT_SPARE_32 = 32,
};

constexpr const char* KEY_FILE_NAME = "DATA/configs/keydefs.cfg";

// The key table: 33 key codes (see keyCodes.h) in entry order, replaced as a whole by
// KEY_FILE_NAME when the magazine has one. A code no key produces disables an entry.
extern uint32_t keyTable[KEY_ENTRIES];
extern const uint32_t defaultKeyTable[KEY_ENTRIES];

class Keyboard {
public:
    // Resets the key table to the defaults, then loads the magazine's key file: a new Keyboard
    // with every slot clear, or "Invalid keydefs file !" for a file shorter than the table (the
    // defaults then stay). A missing key file is no error.
    static Expected<Keyboard> open();

    // Updates the slots from one key-down or key-up event (other events are ignored).
    void handleKeyEvent(const SDL_Event& event);
    // The same for a key code that is already translated.
    void handleKeyCode(int code, int pressed);

    void keyCaptureOn() { captureMode = 1; }
    void keyCaptureOff() { captureMode = 0; }

    // Held actions: 1 while the key is down.
    int isUpHeld() const { return slots[SLOT_UP_HELD]; }
    int isDownHeld() const { return slots[SLOT_DOWN_HELD]; }
    int isHomeHeld() const { return slots[SLOT_HOME_HELD]; }
    int isEndHeld() const { return slots[SLOT_END_HELD]; }

    // Fired actions: read and clear, so one press acts once.
    int takeEscape() { return take(SLOT_ESCAPE); }
    int takeEnter() { return take(SLOT_ENTER); }
    int takeRight() { return take(SLOT_RIGHT); }
    int takeLeft() { return take(SLOT_LEFT); }
    int takeNextLink() { return take(SLOT_NEXT_LINK); }
    int takePrevLink() { return take(SLOT_PREV_LINK); }
    int takeStyle() { return take(SLOT_STYLE); }
    int takePanel() { return take(SLOT_PANEL); }
    int takeHelp() { return take(SLOT_HELP); }
    int takeIndex() { return take(SLOT_INDEX); }
    int takeSearch() { return take(SLOT_SEARCH); }
    int takeBack() { return take(SLOT_BACK); }
    int takePageUp() { return take(SLOT_PAGE_UP); }
    int takePageDown() { return take(SLOT_PAGE_DOWN); }
    int takePrevTune() { return take(SLOT_PREV_TUNE); }
    int takeNextTune() { return take(SLOT_NEXT_TUNE); }
    int takePause() { return take(SLOT_PAUSE); }
    int takeSave() { return take(SLOT_SAVE); }
    int takeSilence() { return take(SLOT_SILENCE); }
    int takePlayList() { return take(SLOT_PLAY_LIST); }
    int takeOneColumn() { return take(SLOT_ONE_COLUMN); }

    // As if Escape / Enter had been pressed (exit button, closing cover, the viewer).
    void postEscape() { slots[SLOT_ESCAPE] = 1; }
    void postEnter() { slots[SLOT_ENTER] = 1; }
    void raiseEscape() { postEscape(); }

    // In capture mode: the code of the last key pressed, once; -1 when none is waiting.
    int takeCapturedKey();

    int slots[KEY_ENTRIES] = {};
    int captureMode = 0;
    int capturedKey = -1;
    int capturedDown = 0;

private:
    // The record starts with every slot clear; open() makes one.
    Keyboard() = default;
    int take(KeySlot slot) {
        int value = slots[slot];
        slots[slot] = 0;
        return value;
    }
};

// The one Keyboard of the running program (null before start-up made it).
extern Keyboard* theKeyboard;

// Capture mode of theKeyboard for the life of the object: typed keys go to takeCapturedKey
// instead of the actions, and the actions come back at its end. It asks for theKeyboard at both
// ends, so it never touches a keyboard deleted in between; without one it does nothing.
class KeyCapture {
public:
    KeyCapture() {
        if (theKeyboard) theKeyboard->keyCaptureOn();
    }
    ~KeyCapture() {
        if (theKeyboard) theKeyboard->keyCaptureOff();
    }
    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;
};
