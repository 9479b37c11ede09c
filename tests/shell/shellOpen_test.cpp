#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "ShellFixture.h"
#include "shell/shellOpen.h"

namespace {

// A stand-in xdg-open first on the PATH that records its arguments, one per line.
class ShellOpenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        writeFile("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp && mv args.tmp args.txt\n");
        chmod("xdg-open", 0755);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        ShellTest::TearDown();
    }
    // The handler runs on its own; wait until it has written what it got.
    std::string argumentsSeen() {
        for (int i = 0; i < 500 && !fileExists("args.txt"); ++i) usleep(10000);
        return readFile("args.txt");
    }
    std::string oldPath;
};

}  // namespace

TEST_F(ShellOpenTest, PassesTheTextAsOneArgumentWithoutAShell) {
    shellOpen("my file.pdf; touch pwned $(id)");
    EXPECT_EQ(argumentsSeen(), "my file.pdf; touch pwned $(id)\n");
    EXPECT_FALSE(fileExists("pwned"));
    EXPECT_TRUE(logContains("Execute: [my file.pdf; touch pwned $(id)]"));
}

TEST_F(ShellOpenTest, ATextThatLooksLikeAnOptionStaysAPath) {
    shellOpen("--help");
    EXPECT_EQ(argumentsSeen(), "./--help\n");
}
