// Picture decoding against the reference libraries on the same files: loadGif against giflib's
// DGifSlurp, loadPix against a plain libpng decode. The inputs are made here, once, in a
// temporary folder that every one of these benchmarks enters.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/debug.h"
#include "benchDir.h"
#include "gfx/gifload.h"
#include "gfx/pixload.h"

namespace {

// Draws one computed picture, stores it as a GIF and a PNG, and times the decoding of each by the
// reader's loader and by the plain library. samplePixel feeds both writers, the GIF taking one
// channel as its colour index and the PNG all three. Each decoding pass opens the file, decodes
// into new memory and frees it, so those costs are part of the time on both sides.
constexpr int WIDTH = 640, HEIGHT = 480;

// A picture with smooth areas and fine detail, as magazine pictures have.
uint32_t samplePixel(int x, int y) {
    // The sum of four sines lies between -4 and 4, so base runs from 0 to 248 and the mask cuts
    // nothing off; v = 0 gives 124.
    double v = std::sin(x * 0.031) + std::sin(y * 0.047) + std::sin((x + y) * 0.019) +
               std::sin(std::hypot(x - 320, y - 240) * 0.05);
    int base = int((v + 4.0) * 31.0) & 0xff;
    // Changes the low four bits from pixel to pixel: x = 1, y = 1 gives 7 ^ 13 = 10.
    int detail = ((x * 7) ^ (y * 13)) & 0x0f;
    return uint32_t(base << 16 | (base ^ detail) << 8 | (255 - base));
}

bool writeGif(const char* path) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path, false, &error);
    if (!gif) return false;
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = {GifByteType(i), GifByteType(i ^ 0x55), GifByteType(255 - i)};
    // giflib copies the colours into the map, which stays ours to free after the file is closed.
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif, WIDTH, HEIGHT, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, WIDTH, HEIGHT, false, nullptr);
    std::vector<GifPixelType> row(WIDTH);
    for (int y = 0; y < HEIGHT; ++y) {
        // The top byte of a sample is zero, so the shift leaves just the red value, 0 to 248,
        // which always fits the 256-entry colour map.
        for (int x = 0; x < WIDTH; ++x) row[x] = GifPixelType(samplePixel(x, y) >> 16);
        EGifPutLine(gif, row.data(), WIDTH);
    }
    bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    GifFreeMapObject(map);
    return closed;
}

bool writePng(const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where the program then ends; the jump point
    // has to be set before the calls that can fail.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, f);
    png_set_IHDR(png, info, WIDTH, HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(WIDTH * 3);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            uint32_t p = samplePixel(x, y);
            row[3 * x] = png_byte(p >> 16);
            row[3 * x + 1] = png_byte(p >> 8);
            row[3 * x + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a write that fails only then still makes the
    // result false.
    return std::fclose(f) == 0;
}

// The folder with the inputs, made on first use; every benchmark enters it, so that DATA/ names
// resolve to the files there (an empty archive holds nothing).
bool enterInputFolder(benchmark::State& state) {
    static const BenchDir dir("picture", [] { return writeGif("bench.gif") && writePng("bench.png"); });
    return dir.enter(state);
}

void BM_GifDecode(benchmark::State& state) {
    if (!enterInputFolder(state)) return;
    uint8_t palette[768];
    for (auto _ : state) {
        Pix8 pix;
        // A new Pix8 is filled and freed in each pass, so no pass reuses the pixels of the one
        // before.
        if (!loadGif("bench.gif", &pix, palette)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pix.pixels);
        freePix8(pix);
    }
}

void BM_GifDecode_Reference(benchmark::State& state) {
    if (!enterInputFolder(state)) return;
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName("bench.gif", &error);
        // The checks run in order: a failed open skips the slurp, and SavedImages[0] is read only
        // when there is at least one image.
        bool decoded = gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
        if (decoded) benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        // Closing also frees the saved images, so the raster is used before this, and a failed
        // decode still releases the file.
        if (gif) DGifCloseFile(gif, &error);
        if (!decoded) {
            state.SkipWithError("decode failed");
            break;
        }
    }
}

void BM_PngLoad(benchmark::State& state) {
    if (!enterInputFolder(state)) return;
    for (auto _ : state) {
        Pix pix;
        orFatal(loadPix("DATA/bench.png", &pix));
        benchmark::DoNotOptimize(pix.pixels);
        freePix(pix);
    }
}

// libpng decoding the same file into a new block of 32-bit pixels, as the reader needs them.
void BM_PngLoad_Reference(benchmark::State& state) {
    if (!enterInputFolder(state)) return;
    std::vector<png_bytep> rows(HEIGHT);
    for (auto _ : state) {
        FILE* f = std::fopen("bench.png", "rb");
        if (!f) {
            state.SkipWithError("cannot open bench.png");
            break;
        }
        auto* pixels = static_cast<uint32_t*>(std::malloc(size_t(WIDTH) * HEIGHT * 4));
        // The rows point into one block without gaps, 2560 bytes apart, and are set again in each
        // pass because the block is new.
        for (int y = 0; y < HEIGHT; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * WIDTH);
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_init_io(png, f);
        png_read_info(png, info);
        // The file holds three bytes a pixel; the filler adds a zero fourth byte after them, so a
        // row takes 2560 bytes instead of 1920. It must be asked for before png_read_update_info,
        // which puts it into effect.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}

}  // namespace

BENCHMARK(BM_GifDecode);
BENCHMARK(BM_GifDecode_Reference);
BENCHMARK(BM_PngLoad);
BENCHMARK(BM_PngLoad_Reference);
