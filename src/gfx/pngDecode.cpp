// PNG through libpng: every colour type, bit depth and interlacing; 16-bit channels reduced to
// 8; no gamma correction; alpha kept in the top byte for the caller to drop.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdlib>

#include "gfx/pictureDecoders.h"

namespace {

// Deflate never expands more than about 1032 to 1: image data larger than that many times the
// file cannot be in the file.
constexpr uint64_t MAX_INFLATE_RATIO = 1040;

struct PngJob {
    FILE* file;
    uint64_t size;
    uint32_t* pixels;  // owned by the caller once set, also after a failure
    png_bytep* rows;
    int width;
    int height;
};

void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// Everything to 8-bit B, G, R, X/alpha, whatever the colour type and depth.
void requestBgrx(png_structp png, png_infop info) {
    int colour = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) png_set_bgr(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::big) {
        if (colour & PNG_COLOR_MASK_ALPHA)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
}

bool sizeJustified(png_structp png, png_infop info, const PngJob* job) {
    uint64_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!pictureSizeAllowed(w, h, 4)) return false;
    uint64_t raw = h * (uint64_t(png_get_rowbytes(png, info)) + 1);
    return raw <= job->size * MAX_INFLATE_RATIO + 4096;
}

// setjmp lives here: no object with a destructor in this scope.
bool runPng(PngJob* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, png_uint_32(MAX_PICTURE_SIDE), png_uint_32(MAX_PICTURE_SIDE));
    png_set_chunk_cache_max(png, 128);
    png_set_chunk_malloc_max(png, 8u << 20);
    // Only the chunks that make the picture are read; every ancillary one (text, profiles,
    // gamma, ...) is skipped unread, so its declared length cannot make libpng allocate.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_init_io(png, job->file);  // a short read is an error
    png_read_info(png, info);
    if (!sizeJustified(png, info, job)) png_error(png, "size not justified by the file");
    requestBgrx(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    job->width = int(w);
    job->height = int(h);
    job->pixels = allocatePictureBlock(int(w), int(h));
    job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!job->pixels || !job->rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) job->rows[y] = reinterpret_cast<png_bytep>(job->pixels + size_t(y) * w);
    png_read_image(png, job->rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

uint32_t* decodePng(FILE* file, uint64_t size, int* width, int* height) {
    PngJob job{file, size, nullptr, nullptr, 0, 0};
    bool ok = runPng(&job);
    std::free(job.rows);
    if (!ok) {
        freePictureBlock(job.pixels);
        return nullptr;
    }
    *width = job.width;
    *height = job.height;
    return job.pixels;
}
