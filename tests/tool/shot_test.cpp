// quillwort-tool shot on the fixture magazine: the output folder is made when missing, and a
// picture that cannot be written is reported while the run goes on and shuts down in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace {

using ShotTool = InTempDir;

TEST_F(ShotTool, MakesItsFolderAndReportsAPictureItCannotWrite) {
    writeFixtureMagazine();
    writeFile("script.txt", "frame\nshot first\nshot second\nshot third 30\nwait 50\n");
    std::filesystem::create_directories("out/deeper/second.png");  // a folder where a picture goes
    std::string output;
    EXPECT_EQ(runCommand(binPath("quillwort-tool") + " shot script.txt out/deeper", &output), 1);
    // Standard output also holds the reader's report of its settings.
    EXPECT_NE(output.find("\nshot: Cannot write [out/deeper/second.png] !\n"), std::string::npos) << output;
    EXPECT_TRUE(fileExists("out/deeper/first.png"));
    EXPECT_TRUE(fileExists("out/deeper/third.png"));

    std::filesystem::remove_all("out");
    EXPECT_EQ(runCommand(binPath("quillwort-tool") + " shot script.txt out/new", &output), 0) << output;
    EXPECT_TRUE(fileExists("out/new/second.png"));
}

}  // namespace
