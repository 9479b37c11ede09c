// Expanding one-bit glyph rows into 32-bit pixels, shared by the glyph-set and fixed-font drawing.
#pragma once
#include <cstdint>
#include <cstring>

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
