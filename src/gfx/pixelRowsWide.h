// The 256-bit row kernels of pixelRows.cpp: pixelRowsWide.cpp in the x86 builds, and in the others
// pixelRowsWideNone.cpp, which has none. Each does the whole eight- or sixteen-pixel blocks of a
// row and returns how many pixels that was; the SSE2 kernels finish the row.
#pragma once
#include <cstdint>

// Whether the processor runs the wide kernels (never true where the build has none).
bool wideRowKernelsPresent();

int keyedRowWide(uint32_t* dst, const uint32_t* src, int count);
int blendRowWide(uint32_t* dst, const uint32_t* src, int count, uint16_t alphaMul, uint16_t inverseMul);
int convertPairs565Wide(const uint32_t* src, uint16_t* dst, int count);
int convertPairs555Wide(const uint32_t* src, uint16_t* dst, int count);
