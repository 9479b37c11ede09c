// Keyboard actions: every key event goes to the one Keyboard, which maps the key's code to action
// slots through the 33-entry key table; the engine reads the actions by name once per frame.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

constexpr int KEY_ENTRIES = 33;

// The key table: 33 key codes (see keyCodes.h) in entry order, replaced as a whole by
// DATA/configs/keydefs.cfg when the magazine has one. A code no key produces disables an entry.
extern uint32_t keyTable[KEY_ENTRIES];
extern const uint32_t defaultKeyTable[KEY_ENTRIES];

class Keyboard {
public:
    // Resets the key table to the defaults, then loads the magazine's key file.
    Keyboard();

    // Updates the slots from one key-down or key-up event (other events are ignored).
    void handleKeyEvent(const SDL_Event& event);
    // The same for a key code that is already translated.
    void handleKeyCode(int code, int pressed);

    void keyCaptureOn() { captureMode = 1; }
    void keyCaptureOff() { captureMode = 0; }

    // Held actions: 1 while the key is down.
    int isUpHeld() const { return slots[5]; }
    int isDownHeld() const { return slots[6]; }
    int isHomeHeld() const { return slots[8]; }
    int isEndHeld() const { return slots[9]; }

    // Fired actions: read and clear, so one press acts once.
    int takeEscape() { return take(2); }
    int takeEnter() { return take(7); }
    int takeRight() { return take(4); }
    int takeLeft() { return take(3); }
    int takeNextLink() { return take(10); }
    int takePrevLink() { return take(11); }
    int takeStyle() { return take(13); }
    int takePanel() { return take(14); }
    int takeHelp() { return take(15); }
    int takeIndex() { return take(16); }
    int takeSearch() { return take(17); }
    int takeBack() { return take(18); }
    int takePageUp() { return take(19); }
    int takePageDown() { return take(20); }
    int takePrevTune() { return take(22); }
    int takeNextTune() { return take(23); }
    int takePause() { return take(24); }
    int takeSave() { return take(25); }
    int takeSilence() { return take(1); }
    int takePlayList() { return take(0); }
    int takeOneColumn() { return take(21); }

    // As if Escape / Enter had been pressed (exit button, closing cover, the viewer).
    void postEscape() { slots[2] = 1; }
    void postEnter() { slots[7] = 1; }
    void raiseEscape() { postEscape(); }

    // In capture mode: the code of the last key pressed, once; -1 when none is waiting.
    int takeCapturedKey();

    int slots[KEY_ENTRIES] = {};
    int captureMode = 0;
    int capturedKey = -1;
    int capturedDown = 0;

private:
    int take(int slot) {
        int value = slots[slot];
        slots[slot] = 0;
        return value;
    }
};

// The one Keyboard of the running program (null before start-up made it).
extern Keyboard* theKeyboard;
