/*
 * Holds a single listener; setting another replaces it, and without one notices are dropped.
 */
#include "resfs/fileWritten.h"

#include <utility>

namespace {
std::function<void(const char*)> gHook;
}

void setFileWrittenHook(std::function<void(const char* path)> hook) { gHook = std::move(hook); }

void noteFileWritten(const char* path) {
    if (gHook) gHook(path);
}
