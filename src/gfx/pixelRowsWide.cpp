// The AVX2 row kernels, for the x86 builds; they give exactly the SSE2 kernels' results.
#include "gfx/pixelRowsWide.h"

#include <immintrin.h>

// The kernels below are built for AVX2 by attribute, whatever the rest of the build targets, so
// none may be called unless this returned true: on another processor their instructions would
// fault.
bool wideRowKernelsPresent() { return __builtin_cpu_supports("avx2"); }

__attribute__((target("avx2"))) int keyedRowWide(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    // Stops while fewer than eight pixels remain, so no load or store passes count: 19 pixels give
    // 16 here and leave 3.
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // A lane becomes all ones only when its whole 32-bit source pixel is 0; a set top byte
        // alone makes the pixel count as drawn.
        __m256i key = _mm256_cmpeq_epi32(s, zero);
        // Keyed pixels are stored back with their old value, so the whole block of dst is written,
        // not just the pixels that change.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(s, d, key));
    }
    return i;
}

namespace {
// Each channel becomes (d * im >> 16) + (s * am >> 16), the two products truncated separately:
// with both multipliers 0x8000, d 200 and s 100 give 100 + 50 = 150, but 255 and 255 give 127 +
// 127 = 254.
__attribute__((target("avx2"))) inline __m256i blend8(__m256i d, __m256i s, __m256i am, __m256i im) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(d, zero), im),
                                  _mm256_mulhi_epu16(_mm256_unpacklo_epi8(s, zero), am));
    __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(d, zero), im),
                                  _mm256_mulhi_epu16(_mm256_unpackhi_epi8(s, zero), am));
    // Unpack and pack both work within 128-bit lanes, so the pixels return to their order without
    // a permute. The pack clamps sums above 255, and the mask clears the top byte.
    return _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00ffffff));
}
}  // namespace

__attribute__((target("avx2"))) int blendRowWide(uint32_t* dst, const uint32_t* src, int count, uint16_t a,
                                                 uint16_t inv) {
    // The cast keeps the bits, and the unsigned multiply reads them back as 0 to 65535.
    const __m256i am = _mm256_set1_epi16(short(a)), im = _mm256_set1_epi16(short(inv));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8(d, s, am, im));
    }
    return i;
}

namespace {
// Shifts each channel to its place and masks off the rest. For 565, 0x00ff8040 gives 0xf800 |
// 0x400 | 0x8 = 0xfc08, which the signed pack would clamp to 0x7fff without the sign extension.
template <int RS, uint32_t RM, int GS, uint32_t GM, int BS, uint32_t BM>
__attribute__((target("avx2"))) inline __m256i convert8(__m256i p) {
    __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, RS), _mm256_set1_epi32(int(RM)));
    __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, GS), _mm256_set1_epi32(int(GM)));
    __m256i b = _mm256_and_si256(_mm256_srli_epi32(p, BS), _mm256_set1_epi32(int(BM)));
    // Sign-extend the low half so that the saturating pack keeps it as it is.
    return _mm256_srai_epi32(_mm256_slli_epi32(_mm256_or_si256(_mm256_or_si256(r, g), b), 16), 16);
}

template <int RS, uint32_t RM, int GS, uint32_t GM, int BS, uint32_t BM>
__attribute__((target("avx2"))) int convertPairsAvx2(const uint32_t* src, uint16_t* dst, int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i a = convert8<RS, RM, GS, GM, BS, BM>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
        __m256i b = convert8<RS, RM, GS, GM, BS, BM>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8)));
        // The pack works within 128-bit lanes; the permute puts the four quarters in order.
        __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), packed);
    }
    return i;
}
}  // namespace

int convertPairs565Wide(const uint32_t* src, uint16_t* dst, int count) {
    return convertPairsAvx2<8, 0xf800, 5, 0x7e0, 3, 0x1f>(src, dst, count);
}
// Red ends at bit 14 here, so the top bit of each result is 0.
int convertPairs555Wide(const uint32_t* src, uint16_t* dst, int count) {
    return convertPairsAvx2<9, 0x7c00, 6, 0x3e0, 3, 0x1f>(src, dst, count);
}
