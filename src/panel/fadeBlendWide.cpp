// The cross-fade's AVX2 row blend, for the x86 builds.
#include "panel/fadeBlendWide.h"

#include <immintrin.h>

bool fadeWidePresent() { return __builtin_cpu_supports("avx2"); }

// Eight pixels at a time where the processor has the 256-bit integer instructions.
__attribute__((target("avx2"))) size_t fadeWide(const uint32_t* under, const uint32_t* over, uint32_t* out,
                                                size_t count, FadeFactors f) {
    const short k = short(f.keep), t = short(f.take);
    const __m256i keep = _mm256_setr_epi16(k, k, k, 0, k, k, k, 0, k, k, k, 0, k, k, k, 0);
    const __m256i take = _mm256_setr_epi16(t, t, t, 0, t, t, t, 0, t, t, t, 0, t, t, t, 0);
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
        const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(d, zero), keep),
                                            _mm256_mulhi_epu16(_mm256_unpacklo_epi8(s, zero), take));
        const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(d, zero), keep),
                                            _mm256_mulhi_epu16(_mm256_unpackhi_epi8(s, zero), take));
        // unpack and pack both work within each 128-bit half, so the pixel order comes back.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
