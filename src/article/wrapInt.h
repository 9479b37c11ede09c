// Coordinates come from article files and may be anything an int holds; sums of them wrap around
// like the machine's registers instead of being undefined.
#pragma once
#include <cstdint>

inline int addWrap(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int subWrap(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
