// Row kernels of the blits and the 16-bit conversions, in SSE2 and, where the processor has it,
// AVX2 (chosen once at start). Every kernel gives exactly the result of the plain per-pixel rule.
#pragma once
#include <cstdint>

// Copies every source pixel that is not the colour key.
void keyedRow(uint32_t* dst, const uint32_t* src, int count);

// Per channel: ((d * inverseMul) >> 16) + ((s * alphaMul) >> 16); the top byte becomes 0. The
// callers pass multipliers that reproduce the blend tables exactly (see findBlendMultiplier).
void blendRowFixed(uint32_t* dst, const uint32_t* src, int count, uint16_t alphaMul, uint16_t inverseMul);
void blendRowColourFixed(uint32_t* dst, uint32_t colour, int count, uint16_t alphaMul, uint16_t inverseMul);

// A multiplier m with (i * m) >> 16 == table[i] for every i, or -1 when there is none.
int findBlendMultiplier(const uint8_t table[256], float factor);

// count pixels into a destination on a 4-byte boundary (pairs of pixels per 32-bit word).
void convertPairs565(const uint32_t* src, uint16_t* dst, int count);
void convertPairs555(const uint32_t* src, uint16_t* dst, int count);

// Lets tests run the SSE2 kernels on a processor that has AVX2 (true: use AVX2 when present).
void allowWideVectorKernels(bool allowed);
