// Opens a document or address with the desktop's own handler (xdg-open), as an EXE: link asks.
#pragma once

// Logs "Execute: [text]" and starts xdg-open with the text as its one argument — never
// through a shell — without waiting for it.
void shellOpen(const char* text);
// The same without the log line, for a caller that has logged already. The handler's standard
// output and error go to /dev/null. While MAX_CHILDREN (64) handlers still run, another is not
// started, and the log says so.
void startDocumentOpener(const char* text);
// Reaps the handlers that have ended, without waiting; the event loop calls it every pass, so
// none stays a zombie.
void reapDocumentOpeners();
// Handlers started and not yet reaped.
int documentOpenersRunning();
