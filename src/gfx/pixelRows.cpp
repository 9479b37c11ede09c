/*
 * Copies, blends and narrows rows of 32-bit pixels. The keyed copy, the two-row blend and the
 * 16-bit conversions offer the row first to a 256-bit kernel when hasWide permits; its return
 * value is the number of leading pixels finished, and the SSE2 kernel carries on from there, in
 * vectors and then pixel by pixel. The single-colour blend goes straight to SSE2. The blends take
 * 16-bit multipliers, which findBlendMultiplier derives from a 256-entry table.
 */
#include "gfx/pixelRows.h"

#include <emmintrin.h>

#include <cmath>

#include "gfx/gfx.h"
#include "gfx/pixelRowsWide.h"

namespace {

bool wideAllowed = true;

// The 256-bit kernels where the build and the processor have them (pixelRowsWide.h); elsewhere
// (WebAssembly) the SSE2 ones run on 128-bit vectors.
bool hasWide() {
    // Detection runs once, on the first call, while wideAllowed is read every time, so
    // allowWideVectorKernels takes effect from the next row.
    static const bool yes = wideRowKernelsPresent();
    return yes && wideAllowed;
}

// ---- keyed copy -------------------------------------------------------------------------

void keyedRowSse2(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Whole 32-bit words are compared with 0, so this agrees with the scalar tail only while
        // COLOUR_KEY is 0. A pixel of 0xff000000 does not match and is copied; matching lanes
        // write back the destination's own value.
        __m128i key = _mm_cmpeq_epi32(s, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(key, d), _mm_andnot_si128(key, s)));
    }
    for (; i < count; ++i)
        if (src[i] != COLOUR_KEY) dst[i] = src[i];
}

// ---- blend --------------------------------------------------------------------------------

inline uint32_t blendFixed(uint32_t d, uint32_t s, uint32_t am, uint32_t im) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((d >> shift) & 0xff) * im >> 16) + (((s >> shift) & 0xff) * am >> 16)) << shift;
    return out;
}

// Four pixels: bytes widened to 16 bits, scaled by the multipliers, summed, narrowed again.
inline __m128i blend4(__m128i d, __m128i s, __m128i am, __m128i im) {
    const __m128i zero = _mm_setzero_si128();
    // mulhi keeps the upper 16 bits of each product, which equals the >> 16 in blendFixed: 200 *
    // 32768 gives 100.
    __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(d, zero), im),
                               _mm_mulhi_epu16(_mm_unpacklo_epi8(s, zero), am));
    __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(d, zero), im),
                               _mm_mulhi_epu16(_mm_unpackhi_epi8(s, zero), am));
    // The mask zeroes the top byte, matching blendFixed, whose loop ends before bit 24.
    return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00ffffff));
}

void blendRowSse2(uint32_t* dst, const uint32_t* src, int count, uint16_t a, uint16_t inv) {
    // The cast to short keeps the bit pattern, and mulhi_epu16 reads it as unsigned, so 40000
    // still multiplies as 40000.
    const __m128i am = _mm_set1_epi16(short(a)), im = _mm_set1_epi16(short(inv));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend4(d, s, am, im));
    }
    for (; i < count; ++i) dst[i] = blendFixed(dst[i], src[i], a, inv);
}

void blendRowColourSse2(uint32_t* dst, uint32_t colour, int count, uint16_t a, uint16_t inv) {
    const __m128i am = _mm_set1_epi16(short(a)), im = _mm_set1_epi16(short(inv));
    const __m128i s = _mm_set1_epi32(int(colour));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend4(d, s, am, im));
    }
    for (; i < count; ++i) dst[i] = blendFixed(dst[i], colour, a, inv);
}

// ---- 16-bit conversion --------------------------------------------------------------------

template <int RS, uint32_t RM, int GS, uint32_t GM, int BS, uint32_t BM>
inline __m128i convert4(__m128i p) {
    // The shift moves a channel to its place and the mask drops its low bits: with the 565
    // parameters 0xff8040 becomes 0xf800 | 0x400 | 0x8 = 0xfc08.
    __m128i r = _mm_and_si128(_mm_srli_epi32(p, RS), _mm_set1_epi32(int(RM)));
    __m128i g = _mm_and_si128(_mm_srli_epi32(p, GS), _mm_set1_epi32(int(GM)));
    __m128i b = _mm_and_si128(_mm_srli_epi32(p, BS), _mm_set1_epi32(int(BM)));
    // Sign-extend the low half so that the saturating pack keeps it as it is.
    return _mm_srai_epi32(_mm_slli_epi32(_mm_or_si128(_mm_or_si128(r, g), b), 16), 16);
}

template <int RS, uint32_t RM, int GS, uint32_t GM, int BS, uint32_t BM>
void convertPairsSse2(const uint32_t* src, uint16_t* dst, int count, uint16_t (*one)(uint32_t)) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i a = convert4<RS, RM, GS, GM, BS, BM>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        __m128i b = convert4<RS, RM, GS, GM, BS, BM>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4)));
        // This pack saturates as signed: a plain 0xfc08 would clamp to 0x7fff.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packs_epi32(a, b));
    }
    for (; i + 2 <= count; i += 2) {
        // The first pixel takes the low half, which a little-endian machine stores at the lower
        // address.
        uint32_t word = uint32_t(one(src[i])) | uint32_t(one(src[i + 1])) << 16;
        __builtin_memcpy(dst + i, &word, 4);
    }
    if (i < count) dst[i] = one(src[i]);
}

}  // namespace

void allowWideVectorKernels(bool allowed) { wideAllowed = allowed; }

void keyedRow(uint32_t* dst, const uint32_t* src, int count) {
    const int done = hasWide() ? keyedRowWide(dst, src, count) : 0;
    keyedRowSse2(dst + done, src + done, count - done);
}

void blendRowFixed(uint32_t* dst, const uint32_t* src, int count, uint16_t alphaMul, uint16_t inverseMul) {
    const int done = hasWide() ? blendRowWide(dst, src, count, alphaMul, inverseMul) : 0;
    blendRowSse2(dst + done, src + done, count - done, alphaMul, inverseMul);
}

void blendRowColourFixed(uint32_t* dst, uint32_t colour, int count, uint16_t alphaMul, uint16_t inverseMul) {
    blendRowColourSse2(dst, colour, count, alphaMul, inverseMul);
}

int findBlendMultiplier(const uint8_t table[256], float factor) {
    // Rounding in the table may put the fitting multiplier just beside factor * 65536, so five
    // neighbours are tried, lowest first, against all 256 entries. Factor 0.5 tries 32766 to
    // 32770.
    int base = int(std::floor(double(factor) * 65536.0));
    for (int m = base - 2; m <= base + 2; ++m) {
        // A multiplier must fit in 16 bits. An identity table at factor 1.0 therefore gives -1,
        // since even 65535 turns 255 into 254.
        if (m < 0 || m > 65535) continue;
        bool all = true;
        for (int i = 0; i < 256 && all; ++i) all = ((i * m) >> 16) == table[i];
        if (all) return m;
    }
    return -1;
}

void convertPairs565(const uint32_t* src, uint16_t* dst, int count) {
    const int done = hasWide() ? convertPairs565Wide(src, dst, count) : 0;
    convertPairsSse2<8, 0xf800, 5, 0x7e0, 3, 0x1f>(src + done, dst + done, count - done, toRgb565);
}

void convertPairs555(const uint32_t* src, uint16_t* dst, int count) {
    const int done = hasWide() ? convertPairs555Wide(src, dst, count) : 0;
    convertPairsSse2<9, 0x7c00, 6, 0x3e0, 3, 0x1f>(src + done, dst + done, count - done, toRgb555);
}
