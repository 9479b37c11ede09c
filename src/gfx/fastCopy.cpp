// The block copies the processor settings choose between. All give byte-identical results.
#include <cstdint>
#include <cstring>

#include "gfx/gfx.h"
#include "input/SetupSettings.h"

namespace {
void copyBytes(const uint8_t* s, uint8_t* d, int count) {
    for (int i = 0; i < count; ++i) d[i] = s[i];
}
}  // namespace

void blockCopy64(const void* src, void* dst, int bytes) {
    auto* s = static_cast<const uint8_t*>(src);
    auto* d = static_cast<uint8_t*>(dst);
    if (bytes <= 0) return;
    if (bytes < 32) {
        copyBytes(s, d, bytes);
        return;
    }
    for (int blocks = bytes / 64; blocks > 0; --blocks) {
        // All eight loads before the eight stores, as the register file allows.
        uint64_t r[8];
        std::memcpy(r, s, 64);
        std::memcpy(d, r, 64);
        s += 64;
        d += 64;
    }
    copyBytes(s, d, bytes % 64);
}

void fastCopy(const void* src, void* dst, int bytes) {
    if (bytes <= 0) return;
    if (theSetup.useSimd == 1) simdCopy(src, dst, bytes);
    else blockCopy64(src, dst, bytes);
}
