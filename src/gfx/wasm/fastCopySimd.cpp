// The browser build's simdCopy: WebAssembly has no streaming stores, and its memcpy is the
// engine's own bulk copy. The same bytes as every other block copy.
#include <cstring>

#include "gfx/gfx.h"

void simdCopy(const void* src, void* dst, int bytes) {
    if (bytes > 0) std::memcpy(dst, src, size_t(bytes));
}
