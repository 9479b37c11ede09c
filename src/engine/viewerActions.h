// The viewer's acting steps after the frame is drawn: panel buttons, music keys and the text
// export, the link kinds other than ART:, and the panel key.
#pragma once
#include "base/Error.h"

#include "panel/ButtonAction.h"

// Exit, tunes, silence and play list; search mode blocks them all.
void panelButtonActions();
void musicKeysAndSave();
// PAN:, MSX:, EXE: and PIX: targets, by the left button or Enter. The error "Invalid pVal
// value !" for a PAN: target that is no number.
Status linkActions();
void panelKey();

// The EXE: hand-over to the desktop: logs "Execute: [%s]" and calls the document opener.
void openDocument(const char* text);
