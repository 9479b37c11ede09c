// quillwort-tool pix and gif take a file on disk or, when there is none of that name, a DATA/
// name found as the reader finds it: in the archive, the unpacked DATA/ tree or as a bare name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestDir.h"
#include "support/fixturePictures.h"

namespace {

using PictureNames = InTempDir;

TEST_F(PictureNames, PixAndGifReadDataNamesAsWellAsDiskPaths) {
    std::filesystem::create_directories("DATA/pix");
    writeSolidPng("DATA/pix/in.png", 2, 1, 0x102030);
    writeGif("DATA/pix/in.gif", 3, 1, {0, 1, 2});
    const std::string tool = binPath("quillwort-tool");
    struct Case {
        const char* what;
        std::string arguments;
        std::string header;  // the start of what is written
    } cases[] = {
        {"pix, a disk path", "pix ./DATA/pix/in.png out.ppm", "P6\n2 1\n255\n"},
        {"pix, a DATA/ name in other letter case", "pix data/PIX/in.png out.ppm", "P6\n2 1\n255\n"},
        {"gif, a disk path", "gif ./DATA/pix/in.gif out.pgm", "P5\n3 1\n255\n"},
        {"gif, a DATA/ name", "gif DATA\\\\pix\\\\IN.gif out.pgm", "P5\n3 1\n255\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output;
        std::filesystem::remove(c.arguments.find("pix ") == 0 ? "out.ppm" : "out.pgm");
        ASSERT_EQ(runCommand(tool + " " + c.arguments, &output), 0) << output;
        EXPECT_EQ(readFile(c.arguments.find("pix ") == 0 ? "out.ppm" : "out.pgm").substr(0, c.header.size()), c.header);
    }
    std::string output;
    EXPECT_EQ(runCommand(tool + " pix DATA/pix/none.png out.ppm", &output), 1);
    EXPECT_EQ(output, "Cannot load [DATA/pix/none.png] !\n");
}

}  // namespace
