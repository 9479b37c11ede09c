// The decoders behind the picture-loader layer. Each reads the open file (of the given size)
// and returns a picture block (below) of width x height pixels (B, G, R, X bytes: 0x..RRGGBB
// on this little-endian machine), or null when the file does not decode. Every failure is
// contained: no crash, no leak, and no allocation that the file's size cannot justify.
#pragma once
#include <cstdint>
#include <cstdio>

uint32_t* decodePng(FILE* file, uint64_t fileSize, int* width, int* height);
uint32_t* decodeJpeg(FILE* file, uint64_t fileSize, int* width, int* height);

// The largest picture the loader hands out: at most 16384 pixels a side and 256 MiB of pixels,
// far beyond any page yet small enough that a hostile file cannot claim the machine's memory.
// A larger one is refused before its block is allocated, as a picture that does not decode.
constexpr uint64_t MAX_PICTURE_SIDE = 16384;
constexpr uint64_t MAX_PICTURE_BYTES = uint64_t(256) << 20;
constexpr bool pictureSizeAllowed(uint64_t width, uint64_t height, uint64_t bytesPerPixel) {
    return width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
           width * height * bytesPerPixel <= MAX_PICTURE_BYTES;
}

// Picture blocks are laid out as a Pix's block (width x height x 4 + 32 bytes from the debug
// allocator, accounted to the pictures' header, the first pixel on a 16-byte boundary), so that
// loadPix can keep the block as the picture's own instead of copying it.
uint32_t* allocatePictureBlock(int width, int height);
void freePictureBlock(uint32_t* block);
