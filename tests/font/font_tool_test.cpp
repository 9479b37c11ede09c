// quillwort-tool text: previews of faces, bitmap fonts and the fixed font as PNG pictures.
#include <string>

#include "font/FixedFont.h"
#include "font_support.h"
#include "gfx/pixload.h"

namespace {
class TextTool : public FontFolder {
protected:
    // Returns the tool's exit code and leaves its messages in out. Quotes inside args keep a text
    // with spaces together as one argument.
    static int run(const std::string& args, std::string* out) {
        return runCommand(binPath("quillwort-tool") + " text " + args, out);
    }
    static int countColour(const Pix& p, uint32_t colour) {
        int n = 0;
        for (int i = 0; i < p.width * p.height; ++i) n += p.pixels[i] == colour;
        return n;
    }
};
}  // namespace

TEST_F(TextTool, RendersAFaceOfTheFontListInEveryStyle) {
    // The requested face is second in the list, so taking the first entry would not do.
    writeFile("fonts.txt", std::string(SERIF) + "\n" + SANS + "\n");
    std::string out;
    ASSERT_EQ(run(std::string(SANS) + " 12 12 biua 'Jumpy fog' out.png", &out), 0) << out;
    Pix pic;
    ASSERT_TRUE(loadPix("out.png", &pic).ok());
    EXPECT_GT(countColour(pic, 0xffffff), 50);
    EXPECT_GT(countColour(pic, 0x7f7f7f), 10);  // half-tone edges, half way from black to white
    int bottomInk = 0, rightInk = 0;
    for (int x = 0; x < pic.width; ++x)  // glyph cells end with one blank row below the ink
        bottomInk += pic.pixels[(pic.height - 2) * pic.width + x] != 0;
    for (int y = 0; y < pic.height; ++y) rightInk += pic.pixels[y * pic.width + pic.width - 1] != 0;
    EXPECT_GT(bottomInk, 0);  // the descenders of j, p, y, g reach the last cell rows
    EXPECT_GT(rightInk, 0);   // the underline runs to the text's end
    freePix(pic);
}

TEST_F(TextTool, RendersTheFixedFontAndBitmapFonts) {
    // The font is 256 glyphs of 16 bytes, one byte per row of 8 pixels. Only the last row of a is
    // set, so three cells are 3 x 8 = 24 wide and the two letters give 2 x 8 = 16 white pixels.
    std::string bytes(4096, '\0');
    bytes[16 * 'a' + 15] = (char)0xff;
    writeFile("fixed.fnt", bytes);
    std::string out;
    ASSERT_EQ(run(":FIXED 0 0 - 'a a' out.png", &out), 0) << out;
    Pix pic;
    ASSERT_TRUE(loadPix("out.png", &pic).ok());
    EXPECT_EQ(pic.width, 24);
    EXPECT_EQ(pic.height, 16);
    EXPECT_EQ(countColour(pic, 0xffffff), 16);
    freePix(pic);

    // A solid glyph of 2 x 3 pixels: the two x of the text give 2 x 6 = 12 white pixels, and the
    // space only widens the picture.
    writePng("font.png", 2, 3, std::vector<uint32_t>(6, 0xffffff));
    writeFile("chars.txt", "x");
    writeFile("font.bmf", "DATA/fonts/font.png\n1\nDATA/fonts/chars.txt\n2\n5\n");
    ASSERT_EQ(run("DATA/fonts/font.bmf 9 9 - 'x x' out.png", &out), 0) << out;
    ASSERT_TRUE(loadPix("out.png", &pic).ok());
    EXPECT_EQ(pic.width, 11);  // the text's extent: 3 + 5 + 3
    EXPECT_EQ(pic.height, 3);
    EXPECT_EQ(countColour(pic, 0xffffff), 12);
    freePix(pic);
}

TEST_F(TextTool, UnknownNamesAndBadArgumentsFail) {
    writeFile("fonts.txt", std::string(SANS) + "\n");
    std::string out;
    // Exit code 1 stands for a font that cannot be had, 2 for arguments that cannot be used: an
    // unknown style letter, a size that is no number, a text and output name left out.
    EXPECT_EQ(run("DATA/fonts/nothing.ttf 12 12 - abc out.png", &out), 1);
    EXPECT_NE(out.find("DATA/fonts/nothing.ttf"), std::string::npos) << out;
    EXPECT_EQ(run(std::string(SANS) + " 12 12 x abc out.png", &out), 2);
    EXPECT_EQ(run(std::string(SANS) + " twelve 12 - abc out.png", &out), 2);
    EXPECT_EQ(run(std::string(SANS) + " 12 12 -", &out), 2);
    // Without the list even a face present in the folder fails, and the message gives the list's
    // configured path, not its bare name here.
    std::remove("fonts.txt");
    EXPECT_EQ(run(std::string(SANS) + " 12 12 - abc out.png", &out), 1);
    EXPECT_NE(out.find("Cannot open configs/fonts.txt file !"), std::string::npos) << out;
    EXPECT_FALSE(fileExists("out.png"));
}
