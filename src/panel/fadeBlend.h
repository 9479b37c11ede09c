// The cross-fade's blend in wide registers: the same result as blending with the picture layer's
// two 256-entry tables (each channel trunc(d x (1 - alpha)) + trunc(s x alpha), top byte 0),
// computed as 16-bit multiplies whose factors are checked against those tables first.
#pragma once
#include <cstddef>
#include <cstdint>

// Multipliers m with (i x m) >> 16 equal to the blend tables of alpha for every i.
struct FadeFactors {
    uint16_t keep;  // for the destination (1 - alpha)
    uint16_t take;  // for the source (alpha)
};

// False when no such multipliers exist for this alpha (the caller then blends by the tables).
bool fadeFactors(float alpha, FadeFactors& factors);
// out[i] = blend of under[i] (destination) and over[i] (source).
void fadeRow(const uint32_t* under, const uint32_t* over, uint32_t* out, size_t count, FadeFactors factors);
