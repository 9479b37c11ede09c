// The engine's one entry, called by the program entry: ENGINE_START once after start-up,
// ENGINE_FRAME once per pass of the event loop, ENGINE_STOP once at the end. Any other code does
// nothing.
#pragma once
#include <functional>

enum { ENGINE_START = 1, ENGINE_FRAME = 2, ENGINE_STOP = 3 };

void runEngine(int code);

// What an EXE: link other than the two built-in names hands its parameter to (after the log line
// "Execute: [%s]"): the desktop's document opener in the reader; nothing when unset.
void setDocumentOpener(std::function<void(const char*)> opener);

// 1 when the last frame drew nothing that time alone changes soon (no cover, no fade, no scroll
// or transition under way, no command waiting): the event loop may then wait for input a little
// instead of drawing the same picture again at once.
int engineIdle();
