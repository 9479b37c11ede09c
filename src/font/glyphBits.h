// Expanding one-bit glyph rows into 32-bit pixels, shared by the glyph-set and fixed-font drawing.
#pragma once
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

// Bits lo ... hi - 1 of a 64-bit word (0 <= lo <= hi <= 64).
inline uint64_t bitRange(int lo, int hi) {
    uint64_t upTo = hi >= 64 ? ~0ull : (1ull << hi) - 1;
    return upTo & ~((1ull << lo) - 1);
}

// Eight strip bytes as one word, least-significant byte first; strips carry 8 spare bytes at
// their end so that this may read past the last glyph of a row.
inline uint64_t loadBits64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // the build targets are little-endian
}

inline void writeSolid(uint32_t* out, uint64_t m, uint32_t colour) {
    while (m) {
        out[__builtin_ctzll(m)] = colour;
        m &= m - 1;
    }
}

// Half way between the pixel and the colour, channel by channel, top byte 0.
inline void writeHalfTone(uint32_t* out, uint64_t m, uint32_t colour) {
    uint32_t half = colour & 0xfefefe;
    while (m) {
        uint32_t& d = out[__builtin_ctzll(m)];
        d = ((d & 0xfefefe) + half) >> 1;
        m &= m - 1;
    }
}

// Lane masks of a glyph byte: entry b holds eight words, word k all ones when bit k of b is set.
struct ByteLanes {
    alignas(32) uint32_t lanes[256][8];
    constexpr ByteLanes() : lanes() {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k) lanes[b][k] = (b >> k) & 1 ? 0xffffffffu : 0;
    }
};
inline constexpr ByteLanes BYTE_LANES{};

// Eight pixels at once (SSE2, every x86-64 has it): lanes whose solid bit is set take the colour,
// lanes with a half-tone bit (and no solid bit) take the average, the others keep their pixel.
struct GlyphPen8 {
    explicit GlyphPen8(uint32_t c)
        : colour(_mm_set1_epi32((int)c)), halfColour(_mm_set1_epi32((int)(c & 0xfefefe))), evenChannels(_mm_set1_epi32(0xfefefe)) {}

    void draw(uint32_t* out, unsigned solid, unsigned half) const {
        const __m128i* s = (const __m128i*)BYTE_LANES.lanes[solid];
        const __m128i* h = (const __m128i*)BYTE_LANES.lanes[half];
        blend4(out, _mm_load_si128(s), _mm_load_si128(h));
        blend4(out + 4, _mm_load_si128(s + 1), _mm_load_si128(h + 1));
    }

private:
    void blend4(uint32_t* out, __m128i solidMask, __m128i halfMask) const {
        __m128i d = _mm_loadu_si128((const __m128i*)out);
        __m128i avg = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(d, evenChannels), halfColour), 1);
        __m128i r = _mm_or_si128(_mm_and_si128(halfMask, avg), _mm_andnot_si128(halfMask, d));
        r = _mm_or_si128(_mm_and_si128(solidMask, colour), _mm_andnot_si128(solidMask, r));
        _mm_storeu_si128((__m128i*)out, r);
    }
    __m128i colour, halfColour, evenChannels;
};
