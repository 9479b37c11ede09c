// Key codes as the magazine's key table knows them: the PC set-1 scancode, plus 128 for the
// extended keys (arrows, Home, End, Page Up/Down, ...). The media layer on Linux reports X11 key
// codes (and 0 for the arrows) in its scancode field, so keys are translated from their symbol.
#pragma once

// The code of an SDL key symbol; 0 for a symbol no PC key produces, or one out of range.
int directInputCode(int sdlKey);
