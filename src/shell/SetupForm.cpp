/*
 * Holds the setup dialog's controls and carries values between them and the settings. A fixed
 * table describes the controls, and the form keeps a tick and a text for each at the same index;
 * the constructor fills these from the settings and readControls takes them back. Button presses
 * arrive at command, which reads the controls before it acts and reports the result through flags
 * such as setupOk, setupQuit and saveRequested. The path of the external music file goes its own
 * way and is taken from its edit field only on OK and Save.
 */
#include "shell/SetupForm.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "resfs/writeFolder.h"

namespace {

// Numbers start at 1 because 0 in the table marks a control outside any radio group.
enum { BPP_GROUP = 1, QUALITY_GROUP, PLAYER_GROUP };

// Each check box and the setting it shows.
struct CheckSetting {
    int id;
    // A pointer to member, so one loop can read or write whichever int setting the row names.
    int SetupSettings::*setting;
};
// The constructor and readControls both walk this table, so a new check box needs a row here and
// one in setupControls.
constexpr CheckSetting CHECKS[] = {
    {103, &SetupSettings::useSimd},        {104, &SetupSettings::useMmx},      {106, &SetupSettings::fullScreen},
    {107, &SetupSettings::doubleBuffered}, {105, &SetupSettings::softCursor},  {109, &SetupSettings::msxOn},
    {108, &SetupSettings::hwSurfaces},     {117, &SetupSettings::directXBlit}, {666, &SetupSettings::oneColumn},
};

struct RadioValue {
    int id;
    int value;
};
// A depth not listed, such as 24, ticks none of the three, and readControls then keeps the old
// value.
constexpr RadioValue DEPTHS[] = {{123, 15}, {124, 16}, {125, 32}};
constexpr RadioValue QUALITIES[] = {{129, 1}, {121, 2}, {126, 3}};

// A number as the form accepts it: digits only (blanks around them allowed), at most INT_MAX.
bool parseNumber(const std::string& text, int& value) {
    size_t i = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    // Empty or all blank text is no number. Blanks inside fail in the loop: "1 2" is refused.
    if (i == std::string::npos) return false;
    long long v = 0;
    for (; i <= end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v never grows past what a long long holds however long the
        // text is. 2147483647 is accepted and 2147483648 refused, with value left untouched.
        if (v > INT_MAX) return false;
    }
    value = int(v);
    return true;
}

// Clears the whole field first, then copies at most 1023 characters, so the text always ends in a
// zero and nothing of a longer old name stays behind it.
void copyName(char (&field)[1024], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size() < sizeof field ? text.size() : sizeof field - 1);
}

}  // namespace

// A row's position is its index into checked_ and texts_, while code elsewhere finds it by id, so
// rows may be reordered but ids must keep matching the tables above. The number before the last
// flag is the radio group.
const FormControl setupControls[SETUP_CONTROL_COUNT] = {
    {122, FORM_GROUP, "BPP:", 6, 145, 57, 60, 0, false},
    {123, FORM_RADIO, "15", 12, 159, 39, 10, BPP_GROUP, false},
    {124, FORM_RADIO, "16", 12, 175, 39, 10, BPP_GROUP, false},
    {125, FORM_RADIO, "32", 12, 190, 39, 10, BPP_GROUP, false},
    {119, FORM_GROUP, "MSX Quality:", 69, 145, 57, 60, 0, false},
    {129, FORM_RADIO, "Best", 75, 159, 39, 10, QUALITY_GROUP, false},
    {121, FORM_RADIO, "Normal", 75, 175, 39, 10, QUALITY_GROUP, false},
    {126, FORM_RADIO, "Poor", 75, 190, 39, 10, QUALITY_GROUP, false},
    {116, FORM_GROUP, "Player:", 132, 145, 57, 50, 0, false},
    {127, FORM_RADIO, "FMOD", 138, 160, 45, 10, PLAYER_GROUP, false},
    {128, FORM_RADIO, "BASS", 138, 175, 42, 10, PLAYER_GROUP, false},
    {109, FORM_CHECK, "Sound on", 132, 198, 54, 10, 0, false},
    {113, FORM_LABEL, "Scroll speed:", 6, 215, 51, 10, 0, false},
    {112, FORM_NUMBER, "", 6, 225, 54, 12, 0, false},
    {114, FORM_LABEL, "Starting tune:", 69, 215, 54, 10, 0, false},
    {115, FORM_NUMBER, "", 69, 225, 54, 12, 0, false},
    {111, FORM_LABEL, "Mouse hide:", 132, 215, 51, 10, 0, false},
    {110, FORM_NUMBER, "", 132, 225, 54, 12, 0, false},
    {104, FORM_CHECK, "Use MMX", 6, 250, 78, 10, 0, false},
    {107, FORM_CHECK, "DoubleBuffered", 102, 250, 84, 10, 0, false},
    {103, FORM_CHECK, "Use SIMD (p3 only)", 6, 265, 84, 10, 0, false},
    {105, FORM_CHECK, "Soft cursor", 102, 265, 84, 10, 0, false},
    {666, FORM_CHECK, "One column format", 6, 280, 84, 10, 0, false},
    {117, FORM_CHECK, "DirectX blit", 102, 280, 84, 10, 0, false},
    {108, FORM_CHECK, "Surfaces in VRAM", 6, 295, 84, 10, 0, false},
    {106, FORM_CHECK, "FullScreen", 102, 295, 84, 10, 0, false},
    {-1, FORM_LABEL, "External msx file:", 6, 315, 111, 8, 0, false},
    {1001, FORM_TEXT, "", 6, 325, 117, 14, 0, false},
    {1002, FORM_BUTTON, "Browse", 129, 325, 60, 14, 0, false},
    {5000, FORM_BUTTON, "Reset history", 3, 345, 60, 15, 0, false},
    {101, FORM_BUTTON, "OK", 66, 345, 60, 14, 0, true},
    {102, FORM_BUTTON, "Save", 129, 345, 60, 14, 0, false},
};

const FormControl* findControl(int id) {
    for (const FormControl& c : setupControls)
        if (c.id == id) return &c;
    return nullptr;
}

SetupForm::SetupForm(SetupSettings& s, int bitsPerPixel) : settings(s), dialogBitsPerPixel(bitsPerPixel) {
    for (const RadioValue& r : DEPTHS)
        if (dialogBitsPerPixel == r.value) setChecked(r.id, true);
    for (const CheckSetting& c : CHECKS) setChecked(c.id, s.*c.setting != 0);
    // Any player value but 0 ticks 128; readControls later writes back plain 1 or 0.
    setChecked(s.player != 0 ? 128 : 127, true);
    // The cast shows a negative setting as a large number: -1 becomes 4294967295. readNumber
    // refuses that as too large, so an untouched field leaves the setting at -1.
    setText(110, std::to_string(unsigned(s.mouseSleepDelay)));
    setText(112, std::to_string(unsigned(s.scrollFadeTime)));
    setText(115, std::to_string(unsigned(s.startTune)));
    for (const RadioValue& r : QUALITIES)
        if (s.msxQuality == r.value) setChecked(r.id, true);
    setText(SETUP_MSX_FILE_EDIT, s.externalMsxFile);
}

int SetupForm::indexOf(int id) const {
    for (int i = 0; i < SETUP_CONTROL_COUNT; ++i)
        if (setupControls[i].id == id) return i;
    return -1;
}

bool SetupForm::isChecked(int id) const {
    int i = indexOf(id);
    return i >= 0 && checked_[i] != 0;
}

// Ticking a radio button first clears its whole group, itself included, then sets it, so a group
// has at most one tick. Unticking touches that control alone, and an unknown id is ignored.
void SetupForm::setChecked(int id, bool checked) {
    int i = indexOf(id);
    if (i < 0) return;
    if (checked && setupControls[i].kind == FORM_RADIO)
        for (int j = 0; j < SETUP_CONTROL_COUNT; ++j)
            if (setupControls[j].group == setupControls[i].group) checked_[j] = 0;
    checked_[i] = checked ? 1 : 0;
}

const std::string& SetupForm::text(int id) const {
    // Static, because the function returns a reference and an unknown id still needs an empty text
    // that outlives the call.
    static const std::string none;
    int i = indexOf(id);
    return i >= 0 ? texts_[i] : none;
}

void SetupForm::setText(int id, const std::string& text) {
    int i = indexOf(id);
    // The same limit as copyName, so a text kept here fits the 1024 byte setting whole.
    if (i >= 0) texts_[i] = text.substr(0, 1023);
}

// Text that is not a valid number leaves the setting alone and is replaced in the field by the
// setting's present value.
void SetupForm::readNumber(int id, int& setting) {
    int value;
    if (parseNumber(text(id), value))
        setting = value;
    else
        setText(id, std::to_string(unsigned(setting)));
}

// Takes over everything but the external file's path. A radio group without a tick changes
// nothing.
void SetupForm::readControls() {
    for (const RadioValue& r : QUALITIES)
        if (isChecked(r.id)) settings.msxQuality = r.value;
    for (const RadioValue& r : DEPTHS)
        if (isChecked(r.id)) dialogBitsPerPixel = r.value;
    for (const CheckSetting& c : CHECKS) settings.*c.setting = isChecked(c.id) ? 1 : 0;
    settings.player = isChecked(128) ? 1 : 0;
    readNumber(110, settings.mouseSleepDelay);
    readNumber(112, settings.scrollFadeTime);
    readNumber(115, settings.startTune);
}

void SetupForm::takeMsxFileEdit() { copyName(settings.externalMsxFile, text(SETUP_MSX_FILE_EDIT)); }

// setupOk must be set before this call, since it decides whether ending the form also asks to
// quit.
void SetupForm::end() {
    ended = true;
    if (setupOk == 0) setupQuit = 1;
}

void SetupForm::command(int id) {
    if (id != SETUP_OK && id != SETUP_CANCEL && id != SETUP_SAVE && id != SETUP_RESET_HISTORY && id != SETUP_BROWSE)
        return;
    if (id == SETUP_BROWSE) {
        // The chooser starts from the stored path, not the edited text. An empty result, from
        // Cancel or with no chooser set, keeps that path, and the edit field is then filled from
        // it either way.
        std::string chosen = chooseFile ? chooseFile(settings.externalMsxFile) : std::string();
        if (!chosen.empty()) copyName(settings.externalMsxFile, chosen);
        setText(SETUP_MSX_FILE_EDIT, settings.externalMsxFile);
    }
    // Runs for all five buttons, Cancel included, so ticks and numbers reach the settings
    // whichever was pressed.
    readControls();
    switch (id) {
        case SETUP_OK:
            takeMsxFileEdit();
            setupOk = 1;
            end();
            break;
        case SETUP_CANCEL:
            setupOk = 0;
            end();
            break;
        case SETUP_SAVE:
            takeMsxFileEdit();
            // Only raises the flag; the form stays open, as it does after Reset history and
            // Browse.
            saveRequested = 1;
            break;
        case SETUP_RESET_HISTORY:
            unlink(writePath("history.tmp").c_str());
            break;
    }
}

// Closing the window goes the way of Cancel and ends with setupOk 0, ended true and setupQuit 1.
void SetupForm::closeRequest() {
    if (setupOk == 0) setupQuit = 1;
    command(SETUP_CANCEL);
}
