// Writing pictures as PNG files (8-bit RGB, no alpha): the editors' tool's screenshots and
// renderings, and the pictures test data and fuzz inputs are made of.
#pragma once
#include <cstdint>

struct Pix;

// Writes width x height pixels (0x00RRGGBB, row after row, no gaps) to `path`; false when the file
// cannot be created or written (a half-written file is then removed).
bool savePng(const char* path, int width, int height, const uint32_t* pixels);
// The same for a picture in memory.
bool savePng(const char* path, const Pix& pix);
