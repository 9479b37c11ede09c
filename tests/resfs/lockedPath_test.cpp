/*
 * Covers the two holders that give something back on their own: LockedPath, which owns a temporary
 * copy of an archive entry, and FileHandle, whose read streams appear in openReadStreams(). Both
 * are let go by scope end, by explicit release and by move, and each time the resource must be
 * given up exactly once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "ArchiveFixture.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"

namespace {

class LockedPathTest : public InTempDir {
protected:
    void SetUp() override {
        // The tests expect temporary names counted from tmp_0, so whatever earlier tests in this
        // process left behind is reset first.
        ResourceFile::resetForTests();
        writeFile("data.rs", archiveOf({{"DATA/a.txt", "text"}}));
    }
    void TearDown() override { ResourceFile::resetForTests(); }
};

// Uses EXPECT_ because the ASSERT_ macros return without a value and so do not compile in a
// function that returns one.
LockedPath lockOrFail(const char* name) {
    Expected<LockedPath> path = LockedPath::lock(name);
    EXPECT_TRUE(path.ok());
    return std::move(path.value());
}

}  // namespace

TEST_F(LockedPathTest, TheTemporaryFileGoesAtScopeEndOrAtTheFirstReleaseAndAMovedFromHolderGivesNothingBack) {
    {
        LockedPath path = lockOrFail("DATA/a.txt");
        EXPECT_EQ(std::string(path.path()), inRunFolder("tmp_0.txt"));
        EXPECT_EQ(readFile(inRunFolder("tmp_0.txt")), "text");
    }
    EXPECT_FALSE(fileExists(inRunFolder("tmp_0.txt")));

    // The number moves on to tmp_1 although tmp_0 is already deleted. The second release() below
    // finds no path left and does nothing.
    LockedPath early = lockOrFail("DATA/a.txt");
    early.release();
    EXPECT_FALSE(fileExists(inRunFolder("tmp_1.txt")));
    EXPECT_EQ(early.path(), nullptr);
    early.release();

    {
        LockedPath first = lockOrFail("DATA/a.txt");
        LockedPath second(std::move(first));
        EXPECT_EQ(first.path(), nullptr);
        EXPECT_EQ(std::string(second.path()), inRunFolder("tmp_2.txt"));
    }
    EXPECT_FALSE(fileExists(inRunFolder("tmp_2.txt")));
    // Each path went back exactly once: a second unlock would have been warned about.
    for (const std::string& line : logMessages()) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
}

// Streams opened for reading are listed while open, whichever way the holder lets go of them;
// streams for writing and streams handed over by pointer are never listed.
TEST_F(LockedPathTest, AReadStreamIsListedWhileItsHolderKeepsItOpen) {
    auto listed = [](FILE* file) {
        for (const OpenStream& s : openReadStreams())
            if (s.file == file) return s.path;
        return std::string();
    };
    writeFile("b.txt", "b");
    // Counts are compared with this starting value, so streams already listed do not matter.
    const size_t before = openReadStreams().size();
    struct Case {
        const char* what;
        void (*letGo)(FileHandle& file);
    } cases[] = {
        {"close", [](FileHandle& f) { EXPECT_TRUE(f.close()); }},
        {"release", [](FileHandle& f) { std::fclose(f.release()); }},
        {"reset", [](FileHandle& f) { f.reset(); }},
        {"move-assigned over", [](FileHandle& f) { f = FileHandle(); }},
        {"moved into a holder that is destroyed", [](FileHandle& f) { FileHandle gone(std::move(f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileHandle file = FileHandle::open("b.txt", "rb");
        ASSERT_TRUE(file);
        // Kept aside because the holder no longer gives out this pointer once it has let go.
        FILE* stream = file.get();
        EXPECT_EQ(listed(stream), "b.txt");
        c.letGo(file);
        EXPECT_EQ(listed(stream), "");
        EXPECT_EQ(openReadStreams().size(), before);
    }
    {
        FileHandle outer = FileHandle::open("b.txt", "rb");
        FileHandle moved(std::move(outer));
        EXPECT_EQ(listed(moved.get()), "b.txt");  // a move keeps the stream listed once
        EXPECT_EQ(openReadStreams().size(), before + 1);
    }
    // Both holders are destroyed by now, but the moved-from one had nothing left to take off the
    // list.
    EXPECT_EQ(openReadStreams().size(), before);

    FileHandle written = FileHandle::open("c.txt", "wb");
    // A holder built from an open stream is given no path that could be listed. The failed open
    // below must leave no entry either.
    FileHandle adopted(std::fopen("b.txt", "rb"));
    EXPECT_EQ(openReadStreams().size(), before);
    FileHandle missing = FileHandle::open("none.txt", "rb");
    EXPECT_FALSE(missing);
    EXPECT_EQ(openReadStreams().size(), before);
}
