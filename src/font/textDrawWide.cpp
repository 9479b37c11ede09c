// The 256- and 512-bit glyph painters, for the x86 builds; they paint exactly what the SSE2 ones do.
#include "font/textDrawWide.h"

#include <immintrin.h>

namespace {
// Eight lanes in one register, for processors that have them.
struct GlyphPen8Avx2 {
    __attribute__((target("avx2"))) explicit GlyphPen8Avx2(uint32_t c)
        : colour(_mm256_set1_epi32((int)c)),
          halfColour(_mm256_set1_epi32((int)(c & 0xfefefe))),
          even(_mm256_set1_epi32(0xfefefe)) {}
    __attribute__((target("avx2"))) inline void draw(uint32_t* p, unsigned s, unsigned h) const {
        __m256i d = _mm256_loadu_si256((const __m256i*)p);
        if (h) {
            __m256i avg = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(d, even), halfColour), 1);
            d = _mm256_blendv_epi8(d, avg, _mm256_load_si256((const __m256i*)BYTE_LANES.lanes[h]));
        }
        d = _mm256_blendv_epi8(d, colour, _mm256_load_si256((const __m256i*)BYTE_LANES.lanes[s]));
        _mm256_storeu_si256((__m256i*)p, d);
    }
    __m256i colour, halfColour, even;
};

// The shared loops, flattened into these functions so that they and the pen are compiled for
// these processors.
__attribute__((target("avx2"), flatten)) void drawGridAvx2(GLYPH_ROWS, int shift, uint64_t widthMask, int groups) {
    drawGridRows(GlyphPen8Avx2(colour), solid, half, stripPitch, rows, out, pitch, shift, widthMask, groups);
}

__attribute__((target("avx2"), flatten)) void drawInkAvx2(INK_ROWS) {
    (void)width;
    drawInkRows(GlyphPen8Avx2(colour), masks, rows, out, pitch, shift, halfTone);
}

// Sixteen lanes with mask registers, on the grid of 64-byte addresses: one group holds most
// letters of text sizes, and the bits select the lanes directly.
#define AVX512 __attribute__((target("avx512f,avx512vl,avx512bw")))
struct Pen16 {
    AVX512 explicit Pen16(uint32_t c)
        : ink(_mm512_set1_epi32((int)c)),
          halfInk(_mm512_set1_epi32((int)(c & 0xfefefe))),
          even(_mm512_set1_epi32(0xfefefe)) {}
    AVX512 __attribute__((always_inline)) inline void draw(uint32_t* group, __mmask16 solid, __mmask16 half) const {
        __m512i d = _mm512_loadu_si512(group);
        d = _mm512_mask_srli_epi32(d, half, _mm512_add_epi32(_mm512_and_si512(d, even), halfInk), 1);
        d = _mm512_mask_mov_epi32(d, solid, ink);
        _mm512_storeu_si512(group, d);
    }
    __m512i ink, halfInk, even;
};

AVX512 void drawInkAvx512(INK_ROWS) {
    const Pen16 pen(colour);
    const uint64_t halfMask = halfTone ? ~0ull : 0;
    if (shift + width <= 16) {  // most letters of text sizes: one group a row
        for (int r = 0; r < rows; ++r, masks += 2, out += pitch)
            pen.draw(out, (__mmask16)(masks[0] << shift), (__mmask16)((masks[1] & halfMask) << shift));
        return;
    }
    for (int r = 0; r < rows; ++r, masks += 2, out += pitch) {
        uint64_t s = masks[0] << shift, h = (masks[1] & halfMask) << shift;
        for (uint32_t* group = out; s | h; s >>= 16, h >>= 16, group += 16)
            if ((s | h) & 0xffff) pen.draw(group, (__mmask16)s, (__mmask16)h);
    }
}
#undef AVX512
}  // namespace

bool hasWidePainter(GlyphPainter p) {
    __builtin_cpu_init();  // may run before the library's own start-up code
    if (p == GlyphPainter::AVX512)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512bw");
    return p == GlyphPainter::AVX2 && __builtin_cpu_supports("avx2");
}

Painters widePainters(GlyphPainter p) {
    if (p == GlyphPainter::AVX512) return {drawGridAvx2, drawInkAvx512, 4};
    return {drawGridAvx2, drawInkAvx2, 3};
}
