/*
 * Turns arrays of pixels into picture files for the tests, PNG through libpng and GIF by hand. The
 * GIF path builds the whole file in memory: header, grey palette and image descriptor first, then
 * the codes that CodeWriter packs onto the same buffer. Both writers expect width times height
 * pixels and quietly write nothing if the file cannot be opened.
 */
#include "support/fixturePictures.h"

#include <png.h>

#include <cstdio>

void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(size_t(width) * 3);
    // libpng reports an error by jumping back here with a nonzero value, which skips to the
    // cleanup below. The row buffer is made before this point so that a jump does not pass over
    // its construction.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t p = pixels[size_t(y) * width + x];
                // The casts keep the low byte: 0xffcc00 is stored as ff, cc, 00.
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
// LSB-first code packer into data sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    // The writer appends to the caller's vector, so nothing else may be added to it until finish()
    // has run.
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

    void put(int code, int size) {
        // New codes go above the bits still waiting. Code 256 at 9 bits gives byte 0x00 and leaves
        // a 1; code 5 then makes 11, so the next byte is 0x0B.
        bits_ |= uint32_t(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            byte(uint8_t(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void finish() {
        if (count_ > 0) byte(uint8_t(bits_ & 0xff));
        flushBlock();
        // A block of length zero ends the image data, which is also why flushBlock() skips an
        // empty block.
        out_.push_back(0);
    }

private:
    void byte(uint8_t b) {
        block_.push_back(b);
        if (block_.size() == 255) flushBlock();
    }
    void flushBlock() {
        if (block_.empty()) return;
        out_.push_back(uint8_t(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }

    std::vector<uint8_t>& out_;
    std::vector<uint8_t> block_;
    uint32_t bits_ = 0;
    int count_ = 0;
};
}  // namespace

void writeGif(const std::string& path, int width, int height, const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '7', 'a'};
    auto word = [&](int v) {
        gif.push_back(uint8_t(v & 0xff));
        gif.push_back(uint8_t((v >> 8) & 0xff));
    };
    word(width);
    word(height);
    gif.push_back(0xf7);  // global table of 256 entries
    gif.push_back(0);
    gif.push_back(0);
    // Entry i is the grey i, i, i, so an index can be read straight from the colour.
    for (int i = 0; i < 256; ++i) gif.insert(gif.end(), 3, uint8_t(i));
    gif.push_back(',');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.push_back(0);
    gif.push_back(8);  // minimum code size
    // Every code is a literal at 9 bits; a clear code before the table would grow keeps it so.
    CodeWriter codes(gif);
    const int clear = 256, end = 257;
    for (size_t i = 0; i < indices.size(); ++i) {
        // A decoder adds one table entry for each code after the first, starting at 258. With 250
        // literals it reaches 506, short of the 512 entries at which codes would become 10 bits
        // wide.
        if (i % 250 == 0) codes.put(clear, 9);
        codes.put(indices[i], 9);
    }
    codes.put(end, 9);
    codes.finish();
    gif.push_back(';');
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(gif.data(), 1, gif.size(), file);
    std::fclose(file);
}
