// The viewer's acting steps after the frame is drawn: panel buttons, music keys and the text
// export, the link kinds other than ART:, and the panel key.
#pragma once
#include "base/Error.h"

// The action codes of panel buttons.
enum ButtonAction {
    ACTION_NONE = 0,
    ACTION_EXIT = 1,
    ACTION_HELP = 2,
    ACTION_NEXT_TUNE = 3,
    ACTION_PREVIOUS_TUNE = 4,
    ACTION_LINE_UP = 5,
    ACTION_LINE_DOWN = 6,
    ACTION_PAGE_UP = 7,
    ACTION_PAGE_DOWN = 8,
    ACTION_TUNE_0 = 9,
    ACTION_TUNE_3 = 12,
    ACTION_SILENCE = 13,
    ACTION_PLAY_LIST = 14,
    ACTION_MENU = 15,
    ACTION_INDEX = 16,
    ACTION_BACK = 17,
};

// Exit, tunes, silence and play list; search mode blocks them all.
void panelButtonActions();
void musicKeysAndSave();
// PAN:, MSX:, EXE: and PIX: targets, by the left button or Enter. The error "Invalid pVal
// value !" for a PAN: target that is no number.
Status linkActions();
void panelKey();

// The EXE: hand-over to the desktop: logs "Execute: [%s]" and calls the document opener.
void openDocument(const char* text);
