// Writing pictures as PNG files (8-bit RGB, no alpha): the editors' tool's screenshots and
// renderings, and the pictures test data and fuzz inputs are made of; and PNG files in memory,
// with the transparent key as alpha, for the magazine's export.
#pragma once
#include <cstdint>
#include <vector>

struct Pix;

// Writes width x height pixels (0x00RRGGBB, row after row, no gaps) to `path`; false when the file
// cannot be created or written (a half-written file is then removed).
bool savePng(const char* path, int width, int height, const uint32_t* pixels);
// The same for a picture in memory.
bool savePng(const char* path, const Pix& pix);
// The picture as an 8-bit PNG file in memory: RGB, or with `keyedAlpha` RGBA where the pixels of
// COLOUR_KEY are transparent and all others opaque. Empty when it cannot be encoded.
std::vector<uint8_t> encodePng(const Pix& pix, bool keyedAlpha);
