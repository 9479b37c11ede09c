/*
 * Key events are turned into PC scancodes, looked up in a table of key codes, and recorded in
 * slots that the take and held methods read. The tests cover the default table, its replacement by
 * a key file, loose or in the archive, and the mode that captures raw key codes. Keyboard::open
 * loads the table, so a test writes its key file before opening. The table is shared by all
 * keyboards, while slots belong to each one.
 */
#include <cstring>
#include <string>

#include <unistd.h>

#include "ShellFixture.h"
#include "input/keyCodes.h"
#include "resfs/ArchiveFixture.h"

using KeyboardTest = ShellTest;

namespace {
// Which fired or held action a key gives with the default table.
struct KeyAction {
    SDLKey key;
    const char* action;
    // The take methods clear what they report, so reading an action can change the keyboard; the
    // held ones leave it set.
    int (*read)(Keyboard&);
};

const KeyAction DEFAULT_ACTIONS[] = {
    {SDLK_ESCAPE, "escape", [](Keyboard& k) { return k.takeEscape(); }},
    {SDLK_RETURN, "enter", [](Keyboard& k) { return k.takeEnter(); }},
    {SDLK_UP, "up held", [](Keyboard& k) { return k.isUpHeld(); }},
    {SDLK_DOWN, "down held", [](Keyboard& k) { return k.isDownHeld(); }},
    {SDLK_RIGHT, "right", [](Keyboard& k) { return k.takeRight(); }},
    {SDLK_LEFT, "left", [](Keyboard& k) { return k.takeLeft(); }},
    {SDLK_PERIOD, "next link", [](Keyboard& k) { return k.takeNextLink(); }},
    {SDLK_COMMA, "previous link", [](Keyboard& k) { return k.takePrevLink(); }},
    {SDLK_HOME, "home held", [](Keyboard& k) { return k.isHomeHeld(); }},
    {SDLK_END, "end held", [](Keyboard& k) { return k.isEndHeld(); }},
    {SDLK_s, "style", [](Keyboard& k) { return k.takeStyle(); }},
    {SDLK_p, "panel", [](Keyboard& k) { return k.takePanel(); }},
    {SDLK_h, "help", [](Keyboard& k) { return k.takeHelp(); }},
    {SDLK_m, "index", [](Keyboard& k) { return k.takeIndex(); }},
    {SDLK_f, "search", [](Keyboard& k) { return k.takeSearch(); }},
    {SDLK_SPACE, "back", [](Keyboard& k) { return k.takeBack(); }},
    {SDLK_PAGEUP, "page up", [](Keyboard& k) { return k.takePageUp(); }},
    {SDLK_PAGEDOWN, "page down", [](Keyboard& k) { return k.takePageDown(); }},
    {SDLK_1, "previous tune", [](Keyboard& k) { return k.takePrevTune(); }},
    {SDLK_2, "next tune", [](Keyboard& k) { return k.takeNextTune(); }},
    {SDLK_3, "pause", [](Keyboard& k) { return k.takePause(); }},
    {SDLK_w, "save", [](Keyboard& k) { return k.takeSave(); }},
    {SDLK_4, "silence", [](Keyboard& k) { return k.takeSilence(); }},
    {SDLK_5, "play list", [](Keyboard& k) { return k.takePlayList(); }},
    {SDLK_y, "one column", [](Keyboard& k) { return k.takeOneColumn(); }},
};
}  // namespace

TEST_F(KeyboardTest, EveryDefaultKeyGivesItsActionAndNoOther) {
    for (const KeyAction& pressed : DEFAULT_ACTIONS) {
        // A new keyboard for each key keeps slots set by the previous key from being read as this
        // one's.
        Keyboard kb = orFatal(Keyboard::open());
        kb.handleKeyEvent(keyEvent(pressed.key, true));
        for (const KeyAction& a : DEFAULT_ACTIONS) {
            // Both loops walk the same array by reference, so equal addresses mean the same entry.
            // Any other action that reads 1 is a key wired to too much.
            EXPECT_EQ(a.read(kb), &a == &pressed ? 1 : 0) << "pressed " << pressed.action << ", read " << a.action;
        }
    }
}

TEST_F(KeyboardTest, KeyCodesFollowThePcScancodesWithExtendedKeysAbove128) {
    // Extended keys are their base scancode plus 128: Up is 72 + 128 = 200, and the keypad Enter
    // is 28 + 128 = 156. Keys without a code, negative values and values past the end all give 0.
    struct Case {
        int key;
        int code;
    } cases[] = {{SDLK_ESCAPE, 1},     {SDLK_q, 16},      {SDLK_j, 36},         {SDLK_SPACE, 57},
                 {SDLK_UP, 200},       {SDLK_LEFT, 203},  {SDLK_RIGHT, 205},    {SDLK_DOWN, 208},
                 {SDLK_HOME, 199},     {SDLK_END, 207},   {SDLK_PAGEUP, 201},   {SDLK_PAGEDOWN, 209},
                 {SDLK_KP_ENTER, 156}, {SDLK_RCTRL, 157}, {SDLK_BACKSPACE, 14}, {SDLK_F12, 88},
                 {SDLK_WORLD_5, 0},    {-3, 0},           {100000, 0}};
    for (const Case& c : cases) EXPECT_EQ(directInputCode(c.key), c.code) << c.key;
}

TEST_F(KeyboardTest, AKeyFileReplacesTheWholeTable) {
    uint32_t codes[KEY_ENTRIES];
    std::memcpy(codes, defaultKeyTable, sizeof codes);
    codes[13] = 36;                                     // help on J
    // The 33 codes take 132 bytes, and 68 bytes of filler make 200. Help must now answer to J and
    // no longer to H, since the file's table replaces the default one instead of adding to it.
    writeFile("keydefs.cfg", keyFileBytes(codes, 68));  // 200 bytes: the rest is ignored
    Keyboard kb = orFatal(Keyboard::open());
    kb.handleKeyEvent(keyEvent(SDLK_h, true));
    EXPECT_EQ(kb.takeHelp(), 0);
    kb.handleKeyEvent(keyEvent(SDLK_j, true));
    EXPECT_EQ(kb.takeHelp(), 1);
}

// Loose or from the archive, a short key file is an error; the defaults stay, and neither the
// file's temporary copy nor its lock is left behind.
TEST_F(KeyboardTest, AShortKeyFileIsAnErrorThatKeepsTheDefaultsAndReleasesItsLock) {
    uint32_t codes[KEY_ENTRIES];
    std::memcpy(codes, defaultKeyTable, sizeof codes);
    // The changed code lies within the 100 bytes that are kept, so a table filled before the
    // length check would differ from the defaults below.
    codes[0] = 36;
    const std::string shortFile = keyFileBytes(codes).substr(0, 100);
    for (bool inArchive : {false, true}) {
        SCOPED_TRACE(inArchive ? "archive entry" : "loose file");
        ResourceFile::resetForTests();
        if (inArchive) {
            // The loose file of the first round has to go, so that this round's key file can only
            // come from the archive.
            unlink("keydefs.cfg");
            writeFile("data.rs", archiveOf({{KEY_FILE_NAME, shortFile}}));
        } else {
            writeFile("keydefs.cfg", shortFile);
        }
        Expected<Keyboard> kb = Keyboard::open();
        ASSERT_FALSE(kb.ok());
        EXPECT_EQ(kb.error().message, "Invalid keydefs file !");
        EXPECT_EQ(std::memcmp(keyTable, defaultKeyTable, sizeof keyTable), 0);
        // A temporary copy could lie in the working folder or in the run folder, so both are
        // searched for names starting with "tmp_".
        for (const std::string& folder : {std::string("."), inRunFolder("")})
            for (const std::string& name : listDir(folder)) EXPECT_NE(name.rfind("tmp_", 0), 0u) << name;
        const std::string lockedPath = inArchive ? inRunFolder("tmp_0.cfg") : "keydefs.cfg";
        const char* path = lockedPath.c_str();
        // Unlocking a path that is not locked logs a warning, and that warning is the proof that
        // open released its lock. The two rounds use different paths, so the first round's line
        // cannot satisfy the second.
        ResourceFile::unlock(path);
        EXPECT_TRUE(logContains(std::string("WARNING: Tried to unlock [") + path + "] --> but its not locked!"));
    }
}

TEST_F(KeyboardTest, LeftSetsBothOfItsSlotsButOnlyPageUpActs) {
    Keyboard kb = orFatal(Keyboard::open());
    kb.handleKeyEvent(keyEvent(SDLK_LEFT, true));
    EXPECT_EQ(kb.slots[SLOT_LEFT], 1);
    EXPECT_EQ(kb.slots[SLOT_SPARE_26], 1);
    EXPECT_EQ(kb.takeLeft(), 1);
    // The sum is 0 only if none of the three fired, so the second slot set by the Left key does
    // not show up as one of these actions.
    EXPECT_EQ(kb.takeRight() + kb.takePageUp() + kb.takePageDown(), 0);
}

TEST_F(KeyboardTest, HeldActionsLastUntilKeyUpFiredActionsActOnce) {
    Keyboard kb = orFatal(Keyboard::open());
    kb.handleKeyEvent(keyEvent(SDLK_DOWN, true));
    EXPECT_EQ(kb.isDownHeld(), 1);
    EXPECT_EQ(kb.isDownHeld(), 1);
    kb.handleKeyEvent(keyEvent(SDLK_DOWN, false));
    EXPECT_EQ(kb.isDownHeld(), 0);

    kb.handleKeyEvent(keyEvent(SDLK_RIGHT, true));
    EXPECT_EQ(kb.takeRight(), 1);
    EXPECT_EQ(kb.takeRight(), 0);
}

TEST_F(KeyboardTest, CaptureModeHandsOverKeysButKeepsEscape) {
    Keyboard kb = orFatal(Keyboard::open());
    // Down is pressed before capture starts, so the empty slots checked below show that the
    // earlier press was dropped as well as that Q set nothing.
    kb.handleKeyEvent(keyEvent(SDLK_DOWN, true));
    kb.keyCaptureOn();
    kb.handleKeyEvent(keyEvent(SDLK_q, true));
    for (int slot : kb.slots) EXPECT_EQ(slot, 0);
    // 16 is the scancode of Q. Taking it empties the store, and -1 means that no key is waiting; a
    // key release is not captured.
    EXPECT_EQ(kb.takeCapturedKey(), 16);
    EXPECT_EQ(kb.takeCapturedKey(), -1);

    kb.handleKeyEvent(keyEvent(SDLK_q, false));
    EXPECT_EQ(kb.takeCapturedKey(), -1);

    kb.handleKeyEvent(keyEvent(SDLK_ESCAPE, true));
    // Escape does both: it still fires its action, and its code 1 is handed over as a captured
    // key.
    EXPECT_EQ(kb.takeEscape(), 1);
    EXPECT_EQ(kb.takeCapturedKey(), 1);

    kb.keyCaptureOff();
    kb.handleKeyEvent(keyEvent(SDLK_q, true));
    EXPECT_EQ(kb.takeCapturedKey(), -1);
}

TEST_F(KeyboardTest, KeysOutsideTheTableDoNotWakeADisabledEntry) {
    uint32_t codes[KEY_ENTRIES];
    std::memcpy(codes, defaultKeyTable, sizeof codes);
    codes[13] = 0;  // help disabled
    writeFile("keydefs.cfg", keyFileBytes(codes));
    Keyboard kb = orFatal(Keyboard::open());
    // The disabled entry holds 0 and this key also translates to 0. A plain comparison would match
    // them and fire help, so code 0 must never count as a match.
    kb.handleKeyEvent(keyEvent(SDLK_WORLD_5, true));  // translates to 0
    kb.handleKeyEvent(keyEvent(SDLK_h, true));
    EXPECT_EQ(kb.takeHelp(), 0);
    for (int slot : kb.slots) EXPECT_EQ(slot, 0);
}

TEST_F(KeyboardTest, PostedActionsActLikeKeys) {
    Keyboard kb = orFatal(Keyboard::open());
    // Posted actions are consumed like pressed ones: the second takeEscape finds nothing.
    kb.postEscape();
    kb.postEnter();
    EXPECT_EQ(kb.takeEscape(), 1);
    EXPECT_EQ(kb.takeEnter(), 1);
    EXPECT_EQ(kb.takeEscape(), 0);
}
