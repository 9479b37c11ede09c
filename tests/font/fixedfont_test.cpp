// The fixed 8 x 16 font: loading with the bit reversal, drawing, measuring, hit-testing.
#include <limits>
#include <string>
#include <utility>

#include "font/FixedFont.h"
#include "font_support.h"
#include "resfs/ResourceFile.h"

namespace {
constexpr uint32_t INK = 0xabcdef;

class FixedFontTest : public InTempDir {
protected:
    void SetUp() override {
        // ResourceFile keeps its state from one test to the next, so it is reset before the empty
        // archive of this test is written.
        ResourceFile::resetForTests();
        writeFile("data.rs", "");
    }
    // Every character: a leftmost-pixel bar on its first row, a full row on its last.
    static std::string fontFile() {
        // 256 characters of 16 rows, one byte a row, make 4096 bytes; row r of character c is byte
        // 16 * c + r.
        std::string bytes(4096, '\0');
        for (int c = 0; c < 256; ++c) {
            bytes[16 * c] = (char)0x80;  // the file keeps the leftmost pixel in the top bit
            bytes[16 * c + 15] = (char)0xff;
        }
        return bytes;
    }
    FixedFont font;
};
}  // namespace

TEST_F(FixedFontTest, LoadReversesTheBitsOfEveryRow) {
    std::string bytes(4096, '\0');
    bytes[16 * 'A'] = (char)0x80;
    bytes[16 * 'A' + 1] = (char)0x31;
    writeFile("fixed.fnt", bytes);
    ASSERT_TRUE(font.load("DATA/fonts/fixed.fnt").ok());
    EXPECT_EQ(font.glyphs[16 * 'A'], 0x01);
    // 0x31 is 00110001, which reads 10001100 backwards, or 0x8c. After loading, the leftmost pixel
    // is in the lowest bit.
    EXPECT_EQ(font.glyphs[16 * 'A' + 1], 0x8c);
}

TEST_F(FixedFontTest, MissingOrShortFilesAreErrors) {
    EXPECT_EQ(errorOf(font.load("DATA/fonts/fixed.fnt")), "Cannot open *.FNT file !");
    // One byte less than the full 4096.
    writeFile("fixed.fnt", std::string(4095, '\0'));
    EXPECT_EQ(errorOf(font.load("DATA/fonts/fixed.fnt")), "Internal error !");
}

TEST_F(FixedFontTest, DrawsEveryCharacterButTheSpaceInEightPixelCells) {
    writeFile("fixed.fnt", fontFile());
    ASSERT_TRUE(font.load("DATA/fonts/fixed.fnt").ok());
    Canvas canvas(40, 20);
    // The space draws nothing but still moves the pen, so three characters return 3 * 8 = 24.
    EXPECT_EQ(font.drawText("a \xff", 0, 14, INK, canvas.pix, 0), 24);
    EXPECT_EQ(canvas.at(0, 2), INK);   // first row of the cell: 12 rows above y
    EXPECT_EQ(canvas.at(7, 17), INK);  // last row: 3 rows below y
    EXPECT_EQ(canvas.at(8, 2), 0u);    // the space
    EXPECT_EQ(canvas.at(16, 2), INK);  // code 255 is drawn
    // Each of the two drawn characters inks one pixel on its first row and eight on its last.
    EXPECT_EQ(canvas.count(INK), 2 * 9);
    EXPECT_EQ(font.drawText("", 0, 14, INK, canvas.pix, 0), 0);
    EXPECT_EQ(font.textExtent("ab").width, 16);
    EXPECT_EQ(font.textExtent("ab").height, 16);
    EXPECT_EQ(font.textExtent(nullptr).width, 0);
}

TEST_F(FixedFontTest, CellsAreClippedOrSkippedWhole) {
    writeFile("fixed.fnt", fontFile());
    ASSERT_TRUE(font.load("DATA/fonts/fixed.fnt").ok());
    struct Case {
        // The canvas is 40 x 20 and a cell covers rows y - 12 to y + 3. At x 36 the bar and four
        // pixels of the full row remain, 5 in all. At y 5 only the full row's 8 pixels show, at y
        // 18 only the bar; with whole set, both cells are skipped.
        int x, y, whole, pixels;
    } cases[] = {{-8, 14, 0, 0}, {-4, 14, 0, 4}, {36, 14, 0, 5}, {0, 5, 1, 0},
                 {0, 5, 0, 8},   {0, 18, 1, 0},  {0, 18, 0, 1}};
    for (const Case& c : cases) {
        Canvas canvas(40, 20);
        font.drawChar(INK, 'a', c.x, c.y, canvas.pix, c.whole);
        EXPECT_EQ(canvas.count(INK), c.pixels) << c.x << "," << c.y << " whole " << c.whole;
    }
}

TEST_F(FixedFontTest, TextPlacedAtTheEndsOfTheIntegerRangeIsOffThePicture) {
    writeFile("fixed.fnt", fontFile());
    ASSERT_TRUE(font.load("DATA/fonts/fixed.fnt").ok());
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    // Sums such as big - 4 + 8 or small - 12 do not fit in an int; a wrapped result could put ink
    // back on the picture.
    for (auto [x, y] : {std::pair{big, 14}, {big - 4, 14}, {small, 14}, {0, big}, {0, small}, {small, small}}) {
        Canvas canvas(40, 20);
        font.drawText("abc", x, y, INK, canvas.pix, 0);
        EXPECT_EQ(canvas.count(INK), 0) << x << "," << y;
    }
}

TEST_F(FixedFontTest, CharsFittingAndHitText) {
    // Measuring needs no loaded font, as every cell is 8 wide. The result is the first count whose
    // width reaches the limit: 17 needs 3 characters (24), 16 needs 2. Empty text gives -1.
    EXPECT_EQ(font.charsFitting("abcd", 17), 3);
    EXPECT_EQ(font.charsFitting("abcd", 16), 2);
    EXPECT_EQ(font.charsFitting("abcd", 100), 4);
    EXPECT_EQ(font.charsFitting("", 100), -1);
    // The area includes its right edge, 16, and starts at 20 - 12 = 8. Row 21 is already outside,
    // although drawing reaches three rows below y.
    EXPECT_EQ(font.hitText(16, 8, "ab", 0, 20), 1);
    EXPECT_EQ(font.hitText(17, 8, "ab", 0, 20), 0);
    EXPECT_EQ(font.hitText(5, 7, "ab", 0, 20), 0);
    EXPECT_EQ(font.hitText(5, 21, "ab", 0, 20), 0);
    EXPECT_EQ(font.hitText(0, 20, "", 0, 20), 0);
}
