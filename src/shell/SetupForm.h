// The setup form's controls and their meaning, apart from any window: the form is filled from
// the settings when it opens, and each button command reads the controls back into them.
#pragma once
#include <string>

#include "base/Error.h"
#include "input/SetupSettings.h"

enum FormControlKind { FORM_GROUP, FORM_RADIO, FORM_CHECK, FORM_LABEL, FORM_NUMBER, FORM_TEXT, FORM_BUTTON };

// One control of the form, placed in dialog units (the window maps them to pixels).
struct FormControl {
    int id;
    FormControlKind kind;
    const char* label;
    int x, y, w, h;
    int group;  // radio buttons of one group share it; 0 elsewhere
    bool isDefault;
};

// Command ids of the buttons (2 is Cancel: Escape or the close box).
enum {
    SETUP_OK = 101,
    SETUP_CANCEL = 2,
    SETUP_SAVE = 102,
    SETUP_RESET_HISTORY = 5000,
    SETUP_BROWSE = 1002,
    SETUP_MSX_FILE_EDIT = 1001,
};

constexpr const char* SETUP_CAPTION = "Quillwort#4";
// The form's size in dialog units and the rectangle its logo is stretched into.
constexpr int SETUP_FORM_W = 196, SETUP_FORM_H = 366;
constexpr int LOGO_X = 5, LOGO_Y = 10, LOGO_W = 186, LOGO_H = 116;

constexpr int SETUP_CONTROL_COUNT = 32;
extern const FormControl setupControls[SETUP_CONTROL_COUNT];
const FormControl* findControl(int id);

class SetupForm {
public:
    // Fills the controls from the settings (the form's creation).
    SetupForm(SetupSettings& settings, int bitsPerPixel);

    bool isChecked(int id) const;
    // Checks or clears a box; checking a radio button clears the others of its group.
    void setChecked(int id, bool checked);
    const std::string& text(int id) const;
    // Text of an edit, cut to the 1023 characters the field can hold.
    void setText(int id, const std::string& text);

    // A button command: OK, Cancel, Save, Reset history or Browse; other ids are ignored.
    void command(int id);
    // The close box: the same as Cancel.
    void closeRequest();

    // Browse asks this for a file; it returns the chosen path or an empty text when cancelled.
    std::string (*chooseFile)(const std::string& current) = nullptr;

    SetupSettings& settings;
    int dialogBitsPerPixel;
    int setupOk = 0;
    int setupQuit = 0;
    int saveRequested = 0;
    bool ended = false;

private:
    void readControls();
    void readNumber(int id, int& setting);
    void takeMsxFileEdit();
    void end();

    // Indexed by the control's position in setupControls.
    int checked_[SETUP_CONTROL_COUNT] = {};
    std::string texts_[SETUP_CONTROL_COUNT];
    int indexOf(int id) const;
};

// Runs a form to its end in a window of its own; an error with an empty message when no window
// can be opened.
Status runSetupWindow(SetupForm& form);
// What runs the form instead of the window (tests, a reader started without the form); null
// brings the window back.
void setSetupFormRunner(void (*runner)(SetupForm& form));

// Reads the settings file, runs the setup form, clamps the times, saves when Save was pressed
// and ends the process with exit code 666 when the form was cancelled. The window's error.
Status runSetup(int& bitsPerPixel);
// The file chooser of the Browse button in the setup window.
std::string chooseMsxFileInWindow(const std::string& current);
