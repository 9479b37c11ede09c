/*
 * Checks how a document is handed to the desktop's opener, by putting a script named xdg-open in
 * front of the real one. The script leaves its arguments in args.txt, and the tests wait for that
 * file because the opener runs as a separate process.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>

#include "ShellFixture.h"
#include "shell/shellOpen.h"

namespace {

// A stand-in xdg-open first on the PATH that records its arguments, one per line.
class ShellOpenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The arguments go to args.tmp and are then renamed, so args.txt never appears half
        // written.
        writeFile("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp && mv args.tmp args.txt\n");
        chmod("xdg-open", 0755);
        const char* path = std::getenv("PATH");
        // Copy the value now, as setenv may invalidate the pointer from getenv.
        oldPath = path ? path : "";
        setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        ShellTest::TearDown();
    }
    // The handler runs on its own; wait until it has written what it got.
    std::string argumentsSeen() {
        // Waits at most 500 times 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && !fileExists("args.txt"); ++i) usleep(10000);
        return readFile("args.txt");
    }
    std::string oldPath;
};

}  // namespace

TEST_F(ShellOpenTest, PassesTheTextAsOneArgumentWithoutAShell) {
    shellOpen("my file.pdf; touch pwned $(id)");
    EXPECT_EQ(argumentsSeen(), "my file.pdf; touch pwned $(id)\n");
    // A shell would have run the part after the semicolon and created this file.
    EXPECT_FALSE(fileExists("pwned"));
    EXPECT_TRUE(logContains("Execute: [my file.pdf; touch pwned $(id)]"));
}

TEST_F(ShellOpenTest, ATextThatLooksLikeAnOptionStaysAPath) {
    shellOpen("--help");
    EXPECT_EQ(argumentsSeen(), "./--help\n");
}

TEST_F(ShellOpenTest, AnEndedHandlerIsReapedAndItsOutputGoesNowhere) {
    writeFile(
        "xdg-open",
        "#!/bin/sh\necho to-stdout; echo to-stderr >&2\nprintf '%s\\n' \"$@\" > args.tmp && mv args.tmp args.txt\n");
    // The reader's own streams, for the length of the handler's run, are a file the test reads.
    fflush(stdout);
    // Text still buffered would otherwise land in streams.txt.
    fflush(stderr);
    const int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
    const int streams = open("streams.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(streams, STDOUT_FILENO);
    dup2(streams, STDERR_FILENO);
    startDocumentOpener("a.pdf");
    // The opener inherited its streams when it started, so the test can take its own back before
    // any check prints.
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    for (int fd : {savedOut, savedErr, streams}) close(fd);
    EXPECT_EQ(argumentsSeen(), "a.pdf\n");
    for (int i = 0; i < 500 && documentOpenersRunning() > 0; ++i) {
        usleep(10000);
        reapDocumentOpeners();
    }
    EXPECT_EQ(documentOpenersRunning(), 0);
    // With errno cleared, ECHILD below must come from waitpid; a child still running would give 0
    // instead of -1.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left to reap";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(readFile("streams.txt"), "");
}
