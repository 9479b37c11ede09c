// The cross-fade's 256-bit row blend: fadeBlendWide.cpp in the x86 builds, and in the others
// fadeBlendWideNone.cpp, which has none.
#pragma once
#include <cstddef>
#include <cstdint>

#include "panel/fadeBlend.h"

// Whether the processor runs fadeWide (never true where the build has none).
bool fadeWidePresent();
// The row's whole eight-pixel blocks as fadeRow blends them; returns how many pixels that was.
size_t fadeWide(const uint32_t* under, const uint32_t* over, uint32_t* out, size_t count, FadeFactors f);
