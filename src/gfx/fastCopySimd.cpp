// The processor's streaming copy (SSE2, AVX2 where the processor has it); the browser build takes
// wasm/fastCopySimd.cpp instead. The same bytes as every other block copy.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "gfx/gfx.h"

namespace {
constexpr int STREAMING_MIN_BYTES = 4 << 20;

void copyBytes(const uint8_t* s, uint8_t* d, int count) {
    for (int i = 0; i < count; ++i) d[i] = s[i];
}

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Two unaligned 16-byte loads, two streaming 16-byte stores (d on a 16-byte boundary).
inline void streamPair(const uint8_t* s, uint8_t* d) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
}

void streamLinesSse2(const uint8_t* s, uint8_t* d, int lines) {
    for (int i = 0; i < lines; ++i, s += 64, d += 64) {
        streamPair(s, d);
        streamPair(s + 32, d + 32);
    }
}

// d on a 32-byte boundary.
__attribute__((target("avx2"))) void streamLinesAvx2(const uint8_t* s, uint8_t* d, int lines) {
    for (int i = 0; i < lines; ++i, s += 64, d += 64) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d), a);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 32), b);
    }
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
    // Streaming stores only pay off for blocks far beyond what the caches keep: every picture
    // the program copies (rows, article areas, the whole frame) is read again at once, and a
    // store that bypasses the cache would make that read go to memory. Same bytes either way.
    if (bytes < STREAMING_MIN_BYTES) {
        std::memcpy(d, s, size_t(bytes));
        return;
    }
    // Streaming stores are fastest when they fill whole 64-byte lines, so the single bytes
    // first run up to a line boundary (a 16-byte boundary for short blocks).
    int head = int((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63);
    if (head > bytes - 32) head = int((16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15);
    copyBytes(s, d, head);
    s += head;
    d += head;
    bytes -= head;
    int lines = (bytes - 1) / 64;  // whole lines while more than 64 bytes remain
    if (hasAvx2() && (reinterpret_cast<uintptr_t>(d) & 31) == 0) streamLinesAvx2(s, d, lines);
    else streamLinesSse2(s, d, lines);
    s += 64 * size_t(lines);
    d += 64 * size_t(lines);
    bytes -= 64 * lines;
    if (bytes > 32) {
        streamPair(s, d);
        s += 32;
        d += 32;
        bytes -= 32;
    }
    copyBytes(s, d, bytes);  // the last 1 ... 32 bytes
    _mm_sfence();
}

