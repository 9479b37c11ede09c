/*
 * Checks which finished writes reach the file-written hook: a committed ReplacingFile and an
 * explicitly closed FileHandle opened for writing do, while reads, released streams and abandoned
 * replacements do not. The hook appends each path to a list that the tests compare.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resfs/LockedPath.h"
#include "resfs/ReplacingFile.h"
#include "resfs/fileWritten.h"
#include "support/TestDir.h"

namespace {

class FileWrittenTest : public InTempDir {
protected:
    void SetUp() override {
        setFileWrittenHook([this](const char* path) { written.push_back(path); });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        setFileWrittenHook(nullptr);
        setReplacingFileStreamHook(nullptr);
    }
    std::vector<std::string> written;
};

}  // namespace

TEST_F(FileWrittenTest, OnlyWholeWritesAreNoted) {
    {
        ReplacingFile file = ReplacingFile::create("setup.cfg");
        std::fputs("x", file.get());
        ASSERT_TRUE(file.commit());
    }
    {
        FileHandle out = FileHandle::open("search_0.art", "wb");
        std::fputs("y", out.get());
        FileHandle moved = std::move(out);  // the notice goes with the stream
        EXPECT_TRUE(moved.close());
        EXPECT_TRUE(moved.close());  // a second close notes nothing
    }
    {
        FileHandle in = FileHandle::open("setup.cfg", "rb");
        FileHandle released = FileHandle::open("released.txt", "wb");
        std::fclose(released.release());  // given away: its owner closes it, nobody notes it
        ReplacingFile abandoned = ReplacingFile::create("history.tmp");  // never committed
    }
    EXPECT_EQ(written, (std::vector<std::string>{"setup.cfg", "search_0.art"}));
}

TEST_F(FileWrittenTest, AReplacementThatFailsForLackOfSpaceIsNotNoted) {
    // The hook is handed the descriptor and closes it, since the stream it returns does not use
    // it. The single byte normally waits in the stream's buffer, so the lack of space shows only
    // in commit().
    setReplacingFileStreamHook([](int fd) {
        close(fd);
        return std::fopen("/dev/full", "wb");
    });
    ReplacingFile file = ReplacingFile::create("setup.cfg");
    std::fputs("x", file.get());
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(written.empty());
}
