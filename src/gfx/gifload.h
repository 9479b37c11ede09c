// The GIF decoder for the plasma map and the button hit masks: one image, palette indices.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/gfx.h"

// Decodes the GIF at path into pix (one palette index a pixel) and, if palette is not null,
// its 768-byte palette (unused entries 0). Returns 1 when decoded, 0 on failure ("Cannot open
// [path]" or "Any error" logged, pix freed).
int loadGif(const char* path, Pix8* pix, uint8_t* palette);
// loadGif after reading the file: decodes the `size` bytes at data the same way (the bytes stay
// the caller's). Returns 1 when decoded, 0 on malformed data ("Any error" logged, pix freed).
int decodeGif(const uint8_t* data, size_t size, Pix8* pix, uint8_t* palette);
