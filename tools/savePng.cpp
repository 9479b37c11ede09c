/*
 * Writes a picture as an 8-bit RGB PNG and returns 1 only if encoding and closing both succeed,
 * else 0. savePng owns the file and the row buffer, while writeRows drives libpng and catches its
 * error jumps, so control returns normally and both are released.
 */
#include "savePng.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Kept free of C++ objects with destructors: libpng leaves through longjmp on errors.
int writeRows(FILE* file, const Pix& pix, png_byte* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    // A later libpng error lands here again with a non-zero value; the same branch handles a null
    // info.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, pix.width, pix.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pix.height; ++y) {
        const uint32_t* src = pix.pixels + size_t(y) * pix.width;
        for (int x = 0; x < pix.width; ++x) {
            row[3 * x] = png_byte(src[x] >> 16);
            row[3 * x + 1] = png_byte(src[x] >> 8);
            row[3 * x + 2] = png_byte(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 1;
}
}  // namespace

int savePng(const Pix& pix, const char* path) {
    // Refused before fopen, so an empty picture does not truncate an existing file.
    if (!pix.pixels || pix.width < 1 || pix.height < 1) return 0;
    FILE* file = std::fopen(path, "wb");
    if (!file) return 0;
    auto* row = static_cast<png_byte*>(std::malloc(size_t(pix.width) * 3));
    int ok = row ? writeRows(file, pix, row) : 0;
    std::free(row);
    if (std::fclose(file) != 0) ok = 0;
    return ok;
}
