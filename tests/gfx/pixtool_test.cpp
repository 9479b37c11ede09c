// The editors' picture subcommands: pix (PNG/JPEG to PPM) and gif (indices to PGM, palette).
#include <png.h>

#include "pictureFixtures.h"
#include "support/TestDir.h"

namespace {
using PictureTool = InTempDir;

// Runs the built tool through runCommand and returns what it printed; args is appended as written,
// so a name with spaces would need its own quoting. The tests read 0 as success, 1 as a file that
// can't be decoded and 2 as wrong usage.
std::string tool(const std::string& args, std::string* out = nullptr, int* status = nullptr) {
    std::string output;
    int s = runCommand(binPath("quillwort-tool") + " " + args, &output);
    if (status) *status = s;
    if (out) *out = output;
    return output;
}
}  // namespace

TEST_F(PictureTool, PixWritesThePixelsAsPpm) {
    PngImage im{2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {0, 0, 0, 255, 10, 20, 30, 40}, {}, {}};
    writeFile("in.png", encodePng(im));
    int status = -1;
    tool("pix in.png out.ppm", nullptr, &status);
    EXPECT_EQ(status, 0);
    // The length is given because the pixels contain zero bytes, which would end a plain literal:
    // 11 header bytes and 2 * 3 colour bytes make 17. The alpha values 255 and 40 are not written.
    EXPECT_EQ(readFile("out.ppm"), std::string("P6\n2 1\n255\n\0\0\0\x0a\x14\x1e", 17));

    // The .jpg rule goes by the name given: black becomes blue 1.
    writeFile("black.jpg", encodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 0), 90, false));
    tool("pix black.jpg black.ppm", nullptr, &status);
    EXPECT_EQ(status, 0);
    std::string ppm = readFile("black.ppm");
    ASSERT_EQ(ppm.size(), 11u + 64 * 3);
    EXPECT_EQ(ppm.substr(11, 3), std::string("\0\0\1", 3));
}

TEST_F(PictureTool, PixReportsAFileItCannotDecode) {
    writeFile("bad.png", "\x89PNG\r\n\x1a\n broken");
    int status = 0;
    EXPECT_EQ(tool("pix bad.png out.ppm", nullptr, &status), "Cannot load [bad.png] !\n");
    EXPECT_EQ(status, 1);
    // A failed decode must not leave an output file behind.
    EXPECT_FALSE(fileExists("out.ppm"));
    tool("pix only-one-argument", nullptr, &status);
    EXPECT_EQ(status, 2);
}

TEST_F(PictureTool, GifWritesIndicesAndPalette) {
    std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2};
    writeFile("in.gif", encodeGifReference(3, 2, 4, indices));
    int status = -1;
    tool("gif in.gif out.pgm pal.bin", nullptr, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile("out.pgm"), std::string("P5\n3 2\n255\n\0\1\2\3\3\2", 17));
    std::string palette = readFile("pal.bin");
    // The palette file has room for 256 colours of 3 bytes even though this picture has 4; the
    // byte after the fourth colour is 0.
    ASSERT_EQ(palette.size(), 768u);
    // A GIF's global colour table follows the 6-byte signature and the 7-byte screen descriptor,
    // hence offset 13.
    EXPECT_EQ(palette.substr(0, 12), readFile("in.gif").substr(13, 12));
    EXPECT_EQ(palette[12], 0);
    // The palette argument may be left out.
    tool("gif in.gif only.pgm", nullptr, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fileExists("only.pgm"));

    writeFile("bad.gif", "GIF88a and the rest");
    tool("gif bad.gif out2.pgm", nullptr, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(logContains("Any error"));
    EXPECT_FALSE(fileExists("out2.pgm"));
}
