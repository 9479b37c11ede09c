// The decoders behind the picture-loader layer. Each takes the whole file in memory and returns
// a malloc'd block of width x height pixels (B, G, R, X bytes: 0x..RRGGBB on this little-endian
// machine), or null when the file does not decode. Every failure is contained: no crash, no
// leak, and no allocation that the file's size cannot justify.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t* decodePng(const uint8_t* data, size_t size, int* width, int* height);
uint32_t* decodeJpeg(const uint8_t* data, size_t size, int* width, int* height);

// The largest picture the loader hands out: one that createPix can still address.
constexpr int64_t kMaxPicturePixels = (INT32_MAX - 32) / 4;
