// The subcommands' own failures, handed up to the subcommand and ended there: a file that cannot
// be written and a GIF that does not decode give the bare message and status 1, and leave no file
// of theirs behind (the debug log aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/fixturePictures.h"

namespace {

using ToolFailures = InTempDir;

std::vector<std::string> filesBesideTheLog() {
    std::vector<std::string> files = listDir();
    files.erase(std::remove(files.begin(), files.end(), "debug.log"), files.end());
    return files;
}

TEST_F(ToolFailures, EachSubcommandEndsWithItsMessageAndLeavesNoFileOfItsOwn) {
    struct Case {
        const char* what;
        std::string arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"gif, the picture", "gif in.gif none/out.pgm", "Cannot write [none/out.pgm] !"},
        {"gif, the palette after the picture", "gif in.gif out.pgm none/pal.bin", "Cannot write [none/pal.bin] !"},
        {"gif, a file that does not decode", "gif bad.gif bad.pgm", "Pix loader error ![GIF]"},
        {"pix", "pix in.png none/out.ppm", "Cannot write [none/out.ppm] !"},
        {"render", "render DATA/arts/index.art none/out.png", "Cannot write [none/out.png] !"},
        {"panel", "panel DATA/panels/one.pan none/out.png", "Cannot write [none/out.png] !"},
        {"search", "search word none/out.art", "Cannot write [none/out.art] !"},
        {"text", "text :FIXED 0 0 - hello none/out.png", "Cannot write [none/out.png] !"},
    };
    writeFixtureMagazine();
    writeGif("in.gif", 3, 2, {0, 1, 2, 3, 3, 2});
    writeFile("bad.gif", "GIF89a broken");
    writeSolidPng("in.png", 2, 2, 0x102030);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> before = filesBesideTheLog();
        std::string output;
        EXPECT_EQ(runCommand(binPath("quillwort-tool") + " " + c.arguments + " 2>&1", &output), 1);
        EXPECT_EQ(output, c.message + "\n");
        std::vector<std::string> after = filesBesideTheLog();
        // The palette case writes its picture first, as it always has.
        after.erase(std::remove(after.begin(), after.end(), "out.pgm"), after.end());
        before.erase(std::remove(before.begin(), before.end(), "out.pgm"), before.end());
        EXPECT_EQ(after, before);
    }
}

}  // namespace
