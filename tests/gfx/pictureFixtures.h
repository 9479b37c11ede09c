// Picture files written by the tests themselves: PNG and JPEG through the codec libraries, GIF
// code streams bit by bit, and GIF files through the reference encoder.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    int colourType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;           // packed rows as PNG stores them (16-bit samples big-endian)
    std::vector<uint8_t> palette;        // RGB triples for palette images
    std::vector<uint8_t> transparency;   // tRNS entries for palette images
};
// The encoded file as bytes.
std::string encodePng(const PngImage& image);

// samples: width x height x components bytes (1 = grey, 3 = RGB).
std::string encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality,
                       bool progressive);

// A GIF file around a hand-made LZW code stream: header, 7-byte screen descriptor with the
// given packed byte, the colour table, `beforeImage` bytes (extensions), the image descriptor,
// the minimum code size byte and the codes (value, bit count) packed LSB first into sub-blocks
// of at most 255 bytes, then a block terminator and the trailer.
struct GifCodes {
    std::string signature = "GIF89a";
    int packed = 0x80;        // global table flag, 2 colours
    std::string colourTable;  // defaults to (2 << (packed & 7)) entries of i, i, i
    std::string beforeImage;
    int width = 1;
    int height = 1;
    int imagePacked = 0;
    std::string localTable;
    int minCodeSize = 2;
    std::vector<std::pair<int, int>> codes;
    bool terminate = true;  // block terminator and trailer after the data
};
std::string buildGif(const GifCodes& spec);

// GIF of the given indices by the reference encoder (colours: a power of two, 2 ... 256).
std::string encodeGifReference(int width, int height, int colours, const std::vector<uint8_t>& indices);

// A deterministic pseudo-random byte source for fixtures.
struct FixtureRandom {
    uint32_t state;
    explicit FixtureRandom(uint32_t seed) : state(seed * 2654435761u + 1) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// A PNG chunk with its length and CRC.
std::string pngChunk(const std::string& type, const std::string& data);
// Big-endian 32-bit value as 4 bytes.
std::string be32(uint32_t v);
