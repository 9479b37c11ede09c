#include "support/fixturePictures.h"

#include <png.h>

#include <cstdio>

void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(size_t(width) * 3);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t p = pixels[size_t(y) * width + x];
                row[x * 3] = png_byte(p >> 16);
                row[x * 3 + 1] = png_byte(p >> 8);
                row[x * 3 + 2] = png_byte(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void writeSolidPng(const std::string& path, int width, int height, uint32_t colour) {
    writePng(path, width, height, std::vector<uint32_t>(size_t(width) * height, colour));
}

namespace {
// LSB-first code packer into 255-byte data sub-blocks.
struct CodeWriter {
    std::string& out;
    std::string block;
    uint32_t bits = 0;
    int count = 0;

    void put(int code, int size) {
        bits |= uint32_t(code) << count;
        count += size;
        while (count >= 8) {
            byte(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    }
    void byte(char b) {
        block += b;
        if (block.size() == 255) flushBlock();
    }
    void flushBlock() {
        if (block.empty()) return;
        out += char(block.size());
        out += block;
        block.clear();
    }
    void finish() {
        if (count > 0) byte(char(bits & 0xff));
        flushBlock();
        out += char(0);
    }
};
}  // namespace

void writeGif(const std::string& path, int width, int height, const std::vector<uint8_t>& indices) {
    std::string gif = "GIF87a";
    auto word = [&](int v) {
        gif += char(v & 0xff);
        gif += char((v >> 8) & 0xff);
    };
    word(width);
    word(height);
    gif += char(0xf7);  // global table of 256 entries
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 256; ++i) gif += std::string(3, char(i));
    gif += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    gif += char(0);
    gif += char(8);  // minimum code size
    // Every code is a literal at 9 bits; a clear code before the table would grow keeps it so.
    CodeWriter codes{gif};
    const int clear = 256, end = 257;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 250 == 0) codes.put(clear, 9);
        codes.put(indices[i], 9);
    }
    codes.put(end, 9);
    codes.finish();
    gif += ';';
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(gif.data(), 1, gif.size(), file);
    std::fclose(file);
}
