// The one notice of the file-access layer that a file the reader writes is complete: a replacing
// file renamed into place, or a stream opened for writing closed without error. A platform that
// must save such files elsewhere (the browser's storage) listens here.
#pragma once
#include <functional>

// Called with the file's path after each such write; an empty function: nobody listens.
void setFileWrittenHook(std::function<void(const char* path)> hook);
void noteFileWritten(const char* path);
