// The viewer's acting steps after the frame is drawn: panel buttons, music keys and the text
// export, the link kinds other than ART:, and the panel key.
#pragma once
#include "base/Error.h"

#include "panel/ButtonAction.h"

// Each hands back the first error it meets at once, before the rest of its step.
// Exit, tunes, silence and play list; search mode blocks them all. The music's errors.
Status panelButtonActions();
// The music keys and the text export; the music's and the export's errors.
Status musicKeysAndSave();
// PAN:, MSX:, EXE: and PIX: targets, by the left button or Enter. The error "Invalid pVal
// value !" for a PAN: target that is no number, and those of the panel switch, the music, the
// ideal page's start and the picture's load.
Status linkActions();
// The panel key: the next panel; the error of laying the article out for it.
Status panelKey();

// The EXE: hand-over to the desktop: logs "Execute: [%s]" and calls the document opener.
void openDocument(const char* text);
