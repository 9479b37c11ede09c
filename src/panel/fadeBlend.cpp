#include "panel/fadeBlend.h"

#include <emmintrin.h>

#include <cmath>

#include "panel/fadeBlendWide.h"

namespace {
// The 16-bit multiplier that reproduces trunc(i x factor) for i = 0 ... 255, as the picture layer
// rounds it in single precision; -1 when none near factor x 65536 does.
int exactMultiplier(float factor, int& top) {
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(int(factor * float(i)));
    top = table[255];
    const long base = long(std::floor(double(factor) * 65536.0));
    for (long m = base - 3; m <= base + 3; ++m) {
        if (m < 0 || m > 65535) continue;
        bool same = true;
        for (int i = 0; i < 256 && same; ++i) same = ((i * m) >> 16) == table[i];
        if (same) return int(m);
    }
    return -1;
}

inline uint32_t fadePixel(uint32_t d, uint32_t s, FadeFactors f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = ((((d >> shift) & 0xff) * f.keep) >> 16) + ((((s >> shift) & 0xff) * f.take) >> 16);
        out |= channel << shift;
    }
    return out;
}
}  // namespace

bool fadeFactors(float alpha, FadeFactors& factors) {
    int takeTop = 0, keepTop = 0;
    const int take = exactMultiplier(alpha, takeTop), keep = exactMultiplier(1.0f - alpha, keepTop);
    // A channel sum above 255 would spill into the next channel in the table blend; leave such
    // an alpha to it.
    if (take < 0 || keep < 0 || takeTop + keepTop > 255) return false;
    factors = {uint16_t(keep), uint16_t(take)};
    return true;
}

namespace {
// Four pixels at a time (on WebAssembly's 128-bit vectors in the browser build).
size_t fadeNarrow(const uint32_t* under, const uint32_t* over, uint32_t* out, size_t count, FadeFactors f) {
    const short k = short(f.keep), t = short(f.take);
    const __m128i keep = _mm_setr_epi16(k, k, k, 0, k, k, k, 0);
    const __m128i take = _mm_setr_epi16(t, t, t, 0, t, t, t, 0);
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
        const __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(d, zero), keep),
                                         _mm_mulhi_epu16(_mm_unpacklo_epi8(s, zero), take));
        const __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(d, zero), keep),
                                         _mm_mulhi_epu16(_mm_unpackhi_epi8(s, zero), take));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}
}  // namespace

void fadeRow(const uint32_t* under, const uint32_t* over, uint32_t* out, size_t count, FadeFactors f) {
    static const bool wide = fadeWidePresent();
    size_t i = wide ? fadeWide(under, over, out, count, f) : fadeNarrow(under, over, out, count, f);
    for (; i < count; ++i) out[i] = fadePixel(under[i], over[i], f);
}
