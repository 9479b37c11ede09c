// The editors' layout and render subcommands, run as an editor would in a magazine folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "articleFixture.h"

namespace {

// Each test starts with the base fixture's folder plus a fixed font, one TrueType face and a font
// list naming that face.
class ToolTest : public ArticleTest {
protected:
    void SetUp() override {
        ArticleTest::SetUp();
        writeFile("fixed.fnt", std::string(4096, '\x18'));
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf");
        writeFile("fonts.txt", "DATA/fonts/sans.ttf\n");
    }
    // Puts args into the command line unquoted, so a 2>&1 inside it sends error messages to output
    // as well.
    int tool(const std::string& args, std::string* output) {
        return runCommand(binPath("quillwort-tool") + " " + args, output);
    }
};

TEST_F(ToolTest, LayoutPrintsTheWholeLayoutAsJson) {
    writeFile("a.art", "<#COLOR:FF#><#TITLE#>T\xe9\x01\"<#END#><#LINK:ART:x#>ab<#ENDL#>\n"
                       "<#FACENAME:DATA/fonts/sans.ttf#><#JUSTIFY2#>c d<#HLINE#>\n");
    std::string out;
    ASSERT_EQ(tool("layout DATA/a.art --height 100 2>&1", &out), 0) << out;
    // Pieces are searched for separately, so values between them are free, but field order within
    // a piece is fixed. The run "ab" is two 8-pixel glyphs, hence width 16.
    for (const char* piece : {
             "{\"docHeight\":",
             "\"altColour\":255,\"title\":\"T\\u00e9\\u0001\\\"\",\"pageTops\":[0,",
             "\"runs\":[{\"x\":0,\"y\":16,\"width\":16,\"height\":16,\"justifyMode\":0,\"limit\":320,"
             "\"letterSpacing\":0,\"wordSpacing\":0,\"colour\":255,\"antialias\":1,\"isLink\":1,\"linkId\":0,"
             "\"font\":null,\"text\":\"ab\"}]",
             "\"font\":{\"face\":\"DATA/fonts/sans.ttf\",\"width\":8,\"height\":16,\"bold\":0,\"italic\":0,"
             "\"underline\":0}",
             "\"strokes\":[{\"x1\":0,\"x2\":320,",
             "\"placements\":[]",
             "\"links\":[{\"id\":0,\"target\":\"ART:x\",\"used\":0,\"fromHistory\":0}]",
             "\"linksTable\":[{\"linkId\":0,\"x\":0,\"y\":4,\"width\":16,\"height\":12}]}",
         })
        EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;
}

TEST_F(ToolTest, FatalErrorsAndBadArguments) {
    writeFile("a.art", "<#SIZE:1:1#>\n");
    std::string out;
    EXPECT_EQ(tool("layout DATA/a.art 2>&1", &out), 1);
    EXPECT_EQ(out, "Fontsize -> Out of range !\n");
    // Status 2 marks a bad command line: no article, a height that is no number, or render without
    // an output file.
    EXPECT_EQ(tool("layout 2>&1", &out), 2);
    EXPECT_EQ(tool("layout DATA/a.art --height x 2>&1", &out), 2);
    EXPECT_EQ(tool("render DATA/a.art 2>&1", &out), 2);
    // Must come last, as the runs above need the list. The article still holds its bad size, yet
    // the font list's message is the one reported.
    std::remove("fonts.txt");
    EXPECT_EQ(tool("layout DATA/a.art 2>&1", &out), 1);
    EXPECT_EQ(out, "Cannot open configs/fonts.txt file !\n");
}

TEST_F(ToolTest, RenderWritesThePageAsPng) {
    std::string text;
    for (int i = 0; i < 10; i++) text += "line\n";
    writeFile("a.art", text);
    std::string out;
    ASSERT_EQ(tool("render DATA/a.art page.png --width 100 --height 64 --page 1 2>&1", &out), 0) << out;
    std::string png = readFile("page.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // A PNG holds width and height as big-endian 32-bit numbers at bytes 16 to 23: 0x64 is 100,
    // 0x40 is 64. The explicit length 8 keeps the zero bytes.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x64\0\0\0\x40", 8));
}

}  // namespace
