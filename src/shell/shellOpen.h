// Opens a document or address with the desktop's own handler (xdg-open), as an EXE: link asks.
#pragma once

// Logs "Execute: [text]" and starts xdg-open with the text as its one argument — never
// through a shell — without waiting for it.
void shellOpen(const char* text);
// The same without the log line, for a caller that has logged already.
void startDocumentOpener(const char* text);
