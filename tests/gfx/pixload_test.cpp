// PNG and JPEG pictures through the picture-loader layer and loadPix.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug.h"
#include "gfx/pictureDecoders.h"
#include "gfx/pixload.h"
#include "pictureFixtures.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"

namespace {

// Loads pictures encoded on the spot and compares them with pixels worked out by the fixture code.
// Most tests write a file into the temporary directory and call loadPixFromPath, which takes the
// path to read and, separately, the name the picture goes by. Others call the kwLoadPicture layer
// beneath it, or loadPix, which goes through ResourceFile. That class keeps state between calls,
// so it is reset on both sides of each test.
class PictureLoading : public InTempDir {
protected:
    void SetUp() override { ResourceFile::resetForTests(); }
    void TearDown() override { ResourceFile::resetForTests(); }
};

// Copies one 8-bit level into red, green and blue: 0x12 gives 0x121212.
uint32_t grey(uint32_t g) { return g * 0x010101u; }

// Channel values of pixel (x, y) at the given depth, and the 8-bit value the loader must make
// of them.
struct PngCase {
    int colourType, bitDepth;
    bool interlaced;
};

int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        // Grey has one sample per pixel, and so does a palette image, whose sample is an index.
        default:
            return 1;
    }
}

// Builds a picture whose samples vary with (x, y) and returns the pixels the loader must give.
PngImage makePng(const PngCase& c, int w, int h, std::vector<uint32_t>& expected) {
    PngImage im;
    im.width = w;
    im.height = h;
    im.colourType = c.colourType;
    im.bitDepth = c.bitDepth;
    im.interlaced = c.interlaced;
    int channels = channelsOf(c.colourType);
    // The largest sample at this depth, also used as a bit mask: 3 at 2 bits, 65535 at 16.
    int maxSample = (1 << c.bitDepth) - 1;
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
        // The palette has an entry for every index the depth can hold, so no generated sample
        // points past its end.
        for (int i = 0; i <= maxSample; ++i) {
            im.palette.push_back(uint8_t(i * 37));
            im.palette.push_back(uint8_t(255 - i));
            im.palette.push_back(uint8_t(i * 11 + 3));
            im.transparency.push_back(uint8_t(i * 50));  // transparency does not change the colours
        }
    }
    size_t rowBits = size_t(w) * channels * c.bitDepth;
    // Each row starts on a whole byte: 13 pixels of 4 bits are 52 bits and take 7 bytes.
    size_t rowBytes = (rowBits + 7) / 8;
    // The zeros matter, because samples of 8 bits or less are ORed into their byte.
    im.rows.assign(rowBytes * h, 0);
    expected.clear();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t eight[4];
            for (int ch = 0; ch < channels; ++ch) {
                // The product is unsigned and wraps, which scatters neighbouring values. The mask
                // then cuts the result to the sample's range.
                uint32_t v = uint32_t((x * 7 + y * 13 + ch * 5) * 2654435761u >> 7) & uint32_t(maxSample);
                size_t bit = (size_t(x) * channels + ch) * c.bitDepth;
                uint8_t* row = im.rows.data() + y * rowBytes;
                // A 16-bit sample is stored high byte first. The loader is expected to keep only
                // that byte, without rounding, so 0x12ff counts as 0x12.
                if (c.bitDepth == 16) {
                    row[bit / 8] = uint8_t(v >> 8);
                    row[bit / 8 + 1] = uint8_t(v);
                    eight[ch] = v >> 8;
                } else {
                    // The leftmost sample takes the highest bits. At 2 bits per sample, pixel 1
                    // starts at bit 2 and is shifted by 8 - 2 - 2 = 4, into bits 5 and 4.
                    row[bit / 8] |= uint8_t(v << (8 - c.bitDepth - bit % 8));
                    // Shallow samples are stretched to the full range: at 2 bits, 2 becomes 2 *
                    // 255 / 3 = 170. A palette index stays as it is, since it is looked up below.
                    eight[ch] = c.colourType == PNG_COLOR_TYPE_PALETTE ? v : v * 255 / uint32_t(maxSample);
                }
            }
            // Red goes into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, with a zero
            // top byte. An alpha sample is generated but never enters the expected pixel.
            uint32_t p;
            if (c.colourType == PNG_COLOR_TYPE_PALETTE)
                p = uint32_t(im.palette[3 * eight[0]] << 16 | im.palette[3 * eight[0] + 1] << 8 |
                             im.palette[3 * eight[0] + 2]);
            else if (channels <= 2)
                p = grey(eight[0]);
            else
                p = eight[0] << 16 | eight[1] << 8 | eight[2];
            expected.push_back(p);
        }
    return im;
}

void expectPixels(const Pix& pix, const std::vector<uint32_t>& want, const std::string& what) {
    // A fatal failure here leaves only this helper; the calling test goes on with its next step.
    ASSERT_NE(pix.pixels, nullptr) << what;
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(pix.pixels[i], want[i]) << what << " pixel " << i;
}

std::vector<uint8_t> smoothSamples(int w, int h, int components) {
    // Neighbouring samples differ little, which keeps JPEG loss small. At 40 x 24 with three
    // components the largest value is 117 + 60 + 23 = 200, so no value wraps and makes a hard
    // edge.
    std::vector<uint8_t> s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c) s.push_back(uint8_t(x * 3 + c * 30 + y));
    return s;
}

// A grey PNG of width x height black pixels, written row by row: a huge picture in a small file.
std::string blackPng(uint32_t width, uint32_t height) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. A fixture that cannot be written
    // makes the test meaningless, so the run stops.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, size_t size) {
            // The io pointer is the address of out, so the encoded bytes collect in memory.
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(bytes), size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered black rows are runs of zero bytes, which deflate packs very tightly.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    // One row buffer serves every row, so even 16384 x 4097 pixels need only 16 KiB of samples
    // here.
    std::vector<uint8_t> row(width, 0);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A black grey JPEG whose frame header claims width x height, with comments enough that its
// size alone would justify that many pixels; its image data is that of a small picture.
std::string claimedJpeg(uint16_t width, uint16_t height) {
    std::string jpeg = encodeJpeg(16, 16, 1, std::vector<uint8_t>(16 * 16, 0), 90, false);
    // FF C0 marks a baseline frame header. Two marker bytes, two length bytes and one precision
    // byte come before the sizes, hence the offset of 5 below.
    size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    // The header holds the height first, then the width, each high byte first: 16384 x 4097 is
    // written as 10 01 40 00.
    const char sides[4] = {char(height >> 8), char(height), char(width >> 8), char(width)};
    jpeg.replace(frame + 5, 4, sides, 4);
    // A comment's length field counts its own two bytes, so the maximum 65535 leaves 65533 for
    // text.
    std::string comment = std::string("\xff\xfe\xff\xff", 4) + std::string(65533, ' ');
    // The comments go right after the two-byte start marker. Three of them add 196611 bytes, which
    // still fits the 300000-byte bound the limit test puts on its files.
    return jpeg.substr(0, 2) + comment + comment + comment + jpeg.substr(2);
}

}  // namespace

TEST_F(PictureLoading, PngOfEveryColourTypeAndDepthGivesKnownPixels) {
    const PngCase cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1, false},        {PNG_COLOR_TYPE_GRAY, 2, false},
        {PNG_COLOR_TYPE_GRAY, 4, true},         {PNG_COLOR_TYPE_GRAY, 8, false},
        {PNG_COLOR_TYPE_GRAY, 16, true},        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false}, {PNG_COLOR_TYPE_RGB, 8, false},
        {PNG_COLOR_TYPE_RGB, 8, true},          {PNG_COLOR_TYPE_RGB, 16, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, false},   {PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {PNG_COLOR_TYPE_PALETTE, 1, false},     {PNG_COLOR_TYPE_PALETTE, 2, true},
        {PNG_COLOR_TYPE_PALETTE, 4, false},     {PNG_COLOR_TYPE_PALETTE, 8, false},
    };
    for (const PngCase& c : cases) {
        std::vector<uint32_t> want;
        // At a width of 13, rows of 1, 2 and 4 bits per pixel all end in the middle of a byte, so
        // the padding is tested too.
        writeFile("p.png", encodePng(makePng(c, 13, 9, want)));
        Pix pix;
        ASSERT_TRUE(loadPixFromPath("p.png", "p.png", &pix).ok());
        std::string what = "type " + std::to_string(c.colourType) + " depth " + std::to_string(c.bitDepth) +
                           (c.interlaced ? " interlaced" : "");
        EXPECT_EQ(pix.width, 13) << what;
        EXPECT_EQ(pix.height, 9) << what;
        expectPixels(pix, want, what);
        freePix(pix);
    }
}

TEST_F(PictureLoading, AlphaIsDroppedAndBlackStaysTheKeyInPng) {
    // Two RGBA pixels: opaque black, then (10, 20, 30) at about half alpha.
    PngImage im{2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {0, 0, 0, 255, 10, 20, 30, 0x80}, {}, {}};
    writeFile("a.png", encodePng(im));
    int w = 0, h = 0;
    uint32_t* block = nullptr;
    ASSERT_NE(kwLoadPicture("a.png", &w, &h, &block, 0, 0, 0), 0);
    // The top byte is masked off at this level; the pixel from loadPixFromPath below must have it
    // at zero.
    EXPECT_EQ(block[1] & 0xffffff, 0x0a141eu);  // the layer's own block: red in bits 16-23
    // A block from kwLoadPicture belongs to the caller and goes back through kwFreePicture,
    // whereas a Pix is released with freePix.
    kwFreePicture(block);
    Pix pix;
    ASSERT_TRUE(loadPixFromPath("a.png", "DATA/panels/begcover.png", &pix).ok());
    EXPECT_EQ(pix.pixels[0], COLOUR_KEY);
    EXPECT_EQ(pix.pixels[1], 0x000a141eu);
    freePix(pix);
}

TEST_F(PictureLoading, JpegDecodesColourGreyAndProgressive) {
    struct Case {
        int components;
        bool progressive;
    };
    for (Case c : {Case{3, false}, Case{1, false}, Case{3, true}}) {
        std::vector<uint8_t> samples = smoothSamples(40, 24, c.components);
        // The .png name also keeps the blue-bit rule for .jpg names out of the comparison.
        writeFile("p.png", encodeJpeg(40, 24, c.components, samples, 98, c.progressive));  // told by content
        Pix pix;
        ASSERT_TRUE(loadPixFromPath("p.png", "p.png", &pix).ok());
        ASSERT_EQ(pix.width, 40);
        ASSERT_EQ(pix.height, 24);
        for (int i = 0; i < 40 * 24; ++i) {
            uint32_t p = pix.pixels[i];
            int got[3] = {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
            for (int ch = 0; ch < 3; ++ch) {
                // A grey file has one sample per pixel, which all three channels must repeat.
                int want = samples[size_t(i) * c.components + (c.components == 1 ? 0 : ch)];
                // JPEG is lossy even at quality 98, so each channel may be off by up to 12.
                ASSERT_NEAR(got[ch], want, 12) << "pixel " << i << " channel " << ch;
            }
            ASSERT_EQ(p >> 24, 0u);
        }
        freePix(pix);
    }
}

TEST_F(PictureLoading, JpgNamesForceTheLowestBlueBit) {
    // All the cases read this one black file, so only the name passed along can change the result.
    writeFile("black.bin", encodeJpeg(16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 0), 90, false));
    struct Case {
        const char* name;
        uint32_t black;
    };
    // Only a name ending in .jpg, in any mix of upper and lower case, turns black into 1; .jpeg
    // and a bare jpg do not. A 1 differs from COLOUR_KEY, so black in such a picture is drawn by a
    // keyed blit instead of being skipped.
    const Case cases[] = {{"DATA/panels/endcover.jpg", 1}, {"COVER.JPG", 1},  {"x.Jpg", 1},
                          {"DATA/panels/begcover.png", 0}, {"photo.jpeg", 0}, {"jpg", 0}};
    for (const Case& c : cases) {
        Pix pix;
        ASSERT_TRUE(loadPixFromPath("black.bin", c.name, &pix).ok());
        for (int i = 0; i < 256; ++i) ASSERT_EQ(pix.pixels[i], c.black) << c.name;
        freePix(pix);
    }
}

TEST_F(PictureLoading, LoadPixGoesThroughTheFileLayer) {
    writeFile("data.rs", "");
    PngImage im{1, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3}, {}, {}};
    writeFile("cursor.png", encodePng(im));
    Pix pix;
    // The request has a directory in front, but the file written above is plain cursor.png in the
    // working directory. The load succeeds only if the file layer finds it there.
    ASSERT_TRUE(loadPix("DATA/panels/cursor.png", &pix).ok());
    EXPECT_TRUE(logContains("PIX: DATA/panels/cursor.png "));
    EXPECT_EQ(pix.pixels[0], 0x010203u);
    freePix(pix);
    // The signature is complete, so the content looks like PNG and the failure comes from what
    // follows it.
    writeFile("broken.png", "\x89PNG\r\n\x1a\nnot really");
    Status broken = loadPix("DATA/panels/broken.png", &pix);
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().message, "Cannot load [DATA/panels/broken.png] !");
}

// A failed load hands its error back with nothing left behind: no block and the picture untouched.
TEST_F(PictureLoading, AFailedLoadLeavesNothingLockedOrAllocated) {
    writeFile("data.rs", "");
    writeFile("broken.png", "\x89PNG\r\n\x1a\nnot really");
    const int liveBefore = debugLiveBlocks();
    Pix pix;
    Status missing = loadPix("DATA/panels/missing.png", &pix);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(pix.raw, nullptr);
    Status broken = loadPix("DATA/panels/broken.png", &pix);
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(pix.raw, nullptr);
    EXPECT_EQ(debugLiveBlocks(), liveBefore);
    // The arguments report a successful load with a width of 0. The call must refuse it and also
    // dispose of the block it was handed, as the live count below checks.
    Status empty = adoptLoadedPicture("x.png", 1, 0, 5, allocatePictureBlock(1, 5), &pix);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().message, "Internal error !");
    EXPECT_EQ(debugLiveBlocks(), liveBefore);
}

TEST_F(PictureLoading, BrokenAndHostileFilesFailWithoutHarm) {
    std::vector<uint32_t> unused;
    // One file is interlaced and the other progressive, so cutting them short also leaves whole
    // passes or scans missing.
    std::string png = encodePng(makePng({PNG_COLOR_TYPE_RGB, 8, true}, 20, 20, unused));
    std::string jpeg = encodeJpeg(24, 16, 3, smoothSamples(24, 16, 3), 80, true);
    const std::string sig = "\x89PNG\r\n\x1a\n";
    auto ihdr = [&](uint32_t w, uint32_t h, int depth, int type) {
        // The three zero bytes are the compression, filter and interlace methods. pngChunk adds a
        // matching CRC, so these headers have to be refused for their values and not for a
        // checksum.
        return pngChunk("IHDR", be32(w) + be32(h) + char(depth) + char(type) + std::string(3, '\0'));
    };
    // A baseline frame header claiming 60000 x 60000, then nothing worth decoding.
    std::string hugeJpeg = std::string(
        "\xff\xd8\xff\xc0\x00\x11\x08\xea\x60\xea\x60\x03"
        "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9",
        23);
    std::string flipped = png;
    // Flips four bits of the middle byte and leaves the length alone.
    flipped[png.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"text", "hello, not a picture"},
        {"png signature only", sig},
        {"zero width", sig + ihdr(0, 10, 8, 2) + pngChunk("IEND", "")},
        {"30000 x 30000 in a few bytes", sig + ihdr(30000, 30000, 8, 6) + pngChunk("IDAT", "x") + pngChunk("IEND", "")},
        {"too wide for the limits", sig + ihdr(100000, 1, 8, 2) + pngChunk("IEND", "")},
        {"bad colour type", sig + ihdr(4, 4, 8, 5) + pngChunk("IEND", "")},
        {"chunk of 2 GB declared", sig + ihdr(4, 4, 8, 2) + be32(0x7ffffff0) + "tEXtabc"},
        {"damaged image data", flipped},
        {"jpeg 60000 x 60000", hugeJpeg},
        {"jpeg markers only", std::string("\xff\xd8\xff\xd9", 4)},
        {"jpeg garbage", std::string("\xff\xd8\xff") + std::string(200, '\x42')},
    };
    // Cut anywhere before the end chunk: the image data is incomplete.
    for (size_t n = 0; n < png.size() - 12; n += 3) cases.push_back({"truncated png", png.substr(0, n)});
    // The longest cut lacks at most the last five bytes, and even that one must be refused.
    for (size_t n = 0; n < jpeg.size(); n += 5) cases.push_back({"truncated jpeg", jpeg.substr(0, n)});
    for (const Case& c : cases) {
        writeFile("bad", c.bytes);
        int w = -1, h = -1;
        // Starts as a non-null pointer so that the check below proves the failed call cleared it.
        // It is never read through.
        uint32_t* block = reinterpret_cast<uint32_t*>(&w);
        EXPECT_EQ(kwLoadPicture("bad", &w, &h, &block, 0, 0, 0), 0) << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_EQ(block, nullptr) << c.what;
    }
    int w, h;
    uint32_t* block;
    EXPECT_EQ(kwLoadPicture("missing.png", &w, &h, &block, 0, 0, 0), 0);
    // A directory in place of a file must fail like a missing one.
    EXPECT_EQ(kwLoadPicture(".", &w, &h, &block, 0, 0, 0), 0);
}

// The largest picture handed out is 16384 pixels a side and 256 MiB: anything larger is refused
// as a broken picture, before its block is allocated (the sanitizer build allows no allocation
// above 256 MiB, so a block of the refused size would stop the run there).
TEST_F(PictureLoading, PicturesPastTheSideOrMemoryLimitAreRefusedAsBroken) {
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    // At four bytes per pixel, 16384 x 4096 is exactly 256 MiB. The rows at 4095 and 4097 lie
    // 65536 bytes below and above that, while the 17000 cases need little memory and can only fail
    // on the side limit.
    const Case cases[] = {
        {"png 16384 x 1", blackPng(16384, 1), true},
        {"png 1 x 16384", blackPng(1, 16384), true},
        {"png 16384 x 4095, just under 256 MiB", blackPng(16384, 4095), true},
        {"png 17000 x 1", blackPng(17000, 1), false},
        {"png 1 x 17000", blackPng(1, 17000), false},
        {"png 16384 x 4097, over 256 MiB", blackPng(16384, 4097), false},
        {"jpeg 16384 x 1", encodeJpeg(16384, 1, 1, std::vector<uint8_t>(16384, 0), 90, false), true},
        {"jpeg 17000 x 1", encodeJpeg(17000, 1, 1, std::vector<uint8_t>(17000, 0), 90, false), false},
        {"jpeg 1 x 17000", encodeJpeg(1, 17000, 1, std::vector<uint8_t>(17000, 0), 90, false), false},
        {"jpeg 16384 x 4097, over 256 MiB", claimedJpeg(16384, 4097), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks the fixtures themselves: each file stays small however large the picture it
        // declares.
        EXPECT_LT(c.bytes.size(), 300000u);
        writeFile("big.bin", c.bytes);
        Pix pix;
        // The name ends in .png even for the JPEG cases, so black stays 0 for the pixel check.
        Status loaded = loadPixFromPath("big.bin", "DATA/panels/big.png", &pix);
        EXPECT_EQ(loaded.ok(), c.loads);
        if (loaded.ok()) {
            // Reading the very last pixel shows that the block covers the whole declared size.
            EXPECT_EQ(pix.pixels[size_t(pix.width) * pix.height - 1], 0u);
            freePix(pix);
        } else {
            EXPECT_EQ(loaded.error().message, "Cannot load [DATA/panels/big.png] !");
            EXPECT_EQ(pix.raw, nullptr);
        }
    }
}
