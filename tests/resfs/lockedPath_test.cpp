/*
 * Checks that a LockedPath hands out the path of one locked resource and unlocks it at scope end
 * or on release, and that a move passes this duty on to the new holder.
 */
#include <gtest/gtest.h>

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
        // The lock state is static and outlives a test, so it is reset for the temporary names to
        // start at tmp_0 again.
        ResourceFile::resetForTests();
        writeFile("data.rs", archiveOf({{"DATA/a.txt", "text"}}));
    }
    void TearDown() override { ResourceFile::resetForTests(); }
};

}  // namespace

TEST_F(LockedPathTest, TheTemporaryFileGoesAtScopeEndOrAtTheFirstReleaseAndAMovedFromHolderGivesNothingBack) {
    {
        LockedPath path("DATA/a.txt");
        EXPECT_STREQ(path.path(), "tmp_0.txt");
        EXPECT_EQ(readFile("tmp_0.txt"), "text");
    }
    EXPECT_FALSE(fileExists("tmp_0.txt"));

    LockedPath early("DATA/a.txt");
    early.release();
    EXPECT_FALSE(fileExists("tmp_1.txt"));
    EXPECT_EQ(early.path(), nullptr);
    // The path is already null here, so a repeated release has nothing to unlock.
    early.release();

    {
        LockedPath first("DATA/a.txt");
        LockedPath second(std::move(first));
        EXPECT_EQ(first.path(), nullptr);
        EXPECT_STREQ(second.path(), "tmp_2.txt");
    }
    EXPECT_FALSE(fileExists("tmp_2.txt"));
    // Each path went back exactly once: a second unlock would have been warned about.
    for (const std::string& line : logMessages()) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
}
