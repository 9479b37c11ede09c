// The block copies the processor settings choose between. All give byte-identical results.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "gfx/gfx.h"
#include "shell/SetupSettings.h"

namespace {
void copyBytes(const uint8_t* s, uint8_t* d, int count) {
    for (int i = 0; i < count; ++i) d[i] = s[i];
}
}  // namespace

void simdCopy(const void* src, void* dst, int bytes) {
    auto* s = static_cast<const uint8_t*>(src);
    auto* d = static_cast<uint8_t*>(dst);
    if (bytes <= 0) return;
    if (bytes <= 31) {
        copyBytes(s, d, bytes);
        return;
    }
    int misalign = int(reinterpret_cast<uintptr_t>(d) & 15);
    if (misalign) {
        int head = 16 - misalign;
        copyBytes(s, d, head);
        s += head;
        d += head;
        bytes -= head;
    }
    while (bytes > 32) {
        _mm_prefetch(reinterpret_cast<const char*>(s) + 512, _MM_HINT_NTA);
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
        s += 32;
        d += 32;
        bytes -= 32;
    }
    copyBytes(s, d, bytes);
    _mm_sfence();
}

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
