/*
 * Encodes 32-bit pixels as an 8-bit PNG, into a file or into a byte vector. Both ways fill a
 * PngOut and pass it to writeRows, which takes libpng from the header to the end chunk and turns
 * any libpng error into false. The callers own the row buffer and the output, because such an
 * error leaves by longjmp and would skip destructors inside writeRows. They also clean up after a
 * failure: the partial file is removed, or the partial bytes are dropped.
 */
#include "gfx/pngEncode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "gfx/gfx.h"
#include "resfs/LockedPath.h"

namespace {

constexpr int FAST_LEVEL = 1;

struct PngOut {
    FILE* file;  // null: the bytes go to `memory`
    std::vector<uint8_t>* memory;
    int width;
    int height;
    const uint32_t* pixels;
    png_bytep row;    // width * channels bytes, the caller's
    bool keyedAlpha;  // a fourth channel: COLOUR_KEY pixels transparent, the rest opaque
    int level;        // zlib's compression level, or -1 for libpng's own
};

// Called repeatedly with successive pieces of the stream, so each goes at the end of the vector.
void appendToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* memory = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    memory->insert(memory->end(), data, data + length);
}
// Given a null flush function, libpng would use its own, which takes the I/O pointer for a FILE;
// here it is a vector.
void flushNothing(png_structp) {}

// libpng does not allow an error handler to return; the jump lands at the setjmp in writeRows.
void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// setjmp lives here: no object with a destructor in this scope.
bool writeRows(const PngOut* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // png and info are not changed after this point, so both still hold their values when a jump
    // returns here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (out->file)
        png_init_io(png, out->file);
    else
        png_set_write_fn(png, out->memory, appendToMemory, flushNothing);
    if (out->level >= 0) {
        png_set_compression_level(png, out->level);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    const size_t channels = out->keyedAlpha ? 4 : 3;
    png_set_IHDR(png, info, png_uint_32(out->width), png_uint_32(out->height), 8,
                 out->keyedAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < out->height; ++y) {
        // Multiplied as size_t, so a large picture's offset does not overflow int.
        const uint32_t* p = out->pixels + size_t(y) * size_t(out->width);
        for (int x = 0; x < out->width; ++x) {
            png_bytep at = out->row + size_t(x) * channels;
            // Shifts give R, G, B on any byte order: 0x00102030 is written as 10 20 30 in hex.
            at[0] = png_byte(p[x] >> 16);
            at[1] = png_byte(p[x] >> 8);
            at[2] = png_byte(p[x]);
            // The whole 32-bit value must equal the key; a transparent pixel keeps its colour
            // bytes.
            if (out->keyedAlpha) at[3] = p[x] == COLOUR_KEY ? 0 : 255;
        }
        png_write_row(png, out->row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool savePng(const char* path, int width, int height, const uint32_t* pixels) {
    if (width < 1 || height < 1 || !pixels) return false;
    FileHandle file = FileHandle::open(path, "wb");
    if (!file) return false;
    std::vector<png_byte> row(size_t(width) * 3);
    PngOut out{file.get(), nullptr, width, height, pixels, row.data(), false, -1};
    bool written = writeRows(&out);
    // Buffered data may fail to reach the disk only now, so a successful writeRows is not enough.
    // Flush and close run even after a failure, so the file is closed before it is removed.
    bool flushed = std::fflush(file.get()) == 0;
    bool closed = file.close();
    if (written && flushed && closed) return true;
    std::remove(path);
    return false;
}

bool savePng(const char* path, const Pix& pix) { return savePng(path, pix.width, pix.height, pix.pixels); }

std::vector<uint8_t> encodePng(const Pix& pix, bool keyedAlpha) {
    std::vector<uint8_t> bytes;
    if (pix.width < 1 || pix.height < 1 || !pix.pixels) return bytes;
    std::vector<png_byte> row(size_t(pix.width) * (keyedAlpha ? 4 : 3));
    // The export makes many pictures at once: the fast level, and rows left unfiltered, which the
    // magazine's flat drawn pictures pack as well as filtered ones at less cost.
    PngOut out{nullptr, &bytes, pix.width, pix.height, pix.pixels, row.data(), keyedAlpha, FAST_LEVEL};
    if (!writeRows(&out)) bytes.clear();
    return bytes;
}
