// Where the reader writes when its magazine folder cannot be written, and what a magazine is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "resfs/LockedPath.h"
#include "resfs/ResourceFile.h"
#include "resfs/magazineFolder.h"
#include "resfs/writeFolder.h"
#include "support/TestDir.h"

namespace {

// A magazine folder "mag" (data.rs empty: every DATA/ name a loose file) entered as the current
// folder, which the check calls unwritable; the state home is "state" beside it.
class UnwritableFolderTest : public InTempDir {
protected:
    void SetUp() override {
        top_ = std::filesystem::current_path().string();
        const char* xdg = std::getenv("XDG_STATE_HOME");
        savedXdg_ = xdg ? xdg : "";
        hadXdg_ = xdg != nullptr;
        setenv("XDG_STATE_HOME", (top_ + "/state").c_str(), 1);
        mkdir("mag", 0755);
        ASSERT_EQ(chdir("mag"), 0);
        writeFile("data.rs", "");
        ResourceFile::resetForTests();
        setFolderWritableCheckForTests([] { return false; });
    }
    void TearDown() override {
        ResourceFile::resetForTests();
        setFolderWritableCheckForTests({});
        if (hadXdg_)
            setenv("XDG_STATE_HOME", savedXdg_.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        ASSERT_EQ(chdir(top_.c_str()), 0);
    }
    std::string stateFolder() const { return stateFolderFor(top_ + "/state", top_ + "/mag"); }
    std::string top_;

private:
    std::string savedXdg_;
    bool hadXdg_ = false;
};

std::string lockedPath(const char* name, bool forWriting) {
    Expected<LockedPath> path = forWriting ? LockedPath::lockForWriting(name) : LockedPath::lock(name);
    EXPECT_TRUE(path.ok());
    return path.ok() ? path->path() : "";
}

}  // namespace

TEST(StateFolderName, NamesTheMagazineAndKeepsTwoOfOneNameApart) {
    std::string a = stateFolderFor("/home/ann/.local/state", "/media/cd/Spring Issue");
    std::string b = stateFolderFor("/home/ann/.local/state", "/mnt/old/Spring Issue");
    EXPECT_EQ(a.rfind("/home/ann/.local/state/quillwort/Spring_Issue-", 0), 0u) << a;
    EXPECT_EQ(a.size(), std::string("/home/ann/.local/state/quillwort/Spring_Issue-").size() + 8);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, stateFolderFor("/home/ann/.local/state", "/media/cd/Spring Issue"));
    // Names that could climb out of the state folder or hide in it are made plain.
    EXPECT_EQ(stateFolderFor("/s", "/").rfind("/s/quillwort/magazine-", 0), 0u);
    EXPECT_EQ(stateFolderFor("/s", "/x/..").rfind("/s/quillwort/magazine-", 0), 0u);
    EXPECT_EQ(stateFolderFor("/s", "/x/.hidden").rfind("/s/quillwort/magazine.hidden-", 0), 0u);
}

TEST_F(UnwritableFolderTest, WritesGoToTheStateFolderAndReadsLookThereFirst) {
    const std::string state = stateFolder() + "/";
    EXPECT_EQ(writeFolder(), state);
    struct stat info;
    ASSERT_EQ(stat(stateFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The magazine ships a settings file and an article; nothing of the state folder yet.
    writeFile("setup.cfg", "shipped");
    writeFile("index.art", "article");
    EXPECT_EQ(lockedPath("DATA/configs/setup.cfg", /*forWriting=*/false), "setup.cfg");
    EXPECT_EQ(lockedPath("DATA/configs/setup.cfg", /*forWriting=*/true), state + "setup.cfg");
    EXPECT_EQ(writePath("history.tmp"), state + "history.tmp");
    EXPECT_EQ(readPath("history.tmp"), "history.tmp");

    writeFile(state + "setup.cfg", "saved");
    EXPECT_EQ(lockedPath("DATA/configs/setup.cfg", /*forWriting=*/false), state + "setup.cfg");
    EXPECT_EQ(lockedPath("DATA/arts/index.art", /*forWriting=*/false), "index.art");
}

TEST_F(UnwritableFolderTest, AWritableFolderKeepsEverythingWhereItIs) {
    setFolderWritableCheckForTests({});
    EXPECT_EQ(writeFolder(), "");
    EXPECT_EQ(lockedPath("DATA/configs/setup.cfg", /*forWriting=*/true), "setup.cfg");
    EXPECT_EQ(writePath("debug.log"), "debug.log");
    EXPECT_FALSE(std::filesystem::exists(top_ + "/state"));
}

TEST(MagazineFolder, IsAFolderWithTheArchiveTheFirstArticleOrASourceTree) {
    TestDir dir;
    mkdir("packed", 0755);
    writeFile("packed/data.rs", "");
    mkdir("loose", 0755);
    writeFile("loose/index.art", "");
    mkdir("tree", 0755);
    mkdir("tree/Data", 0755);
    mkdir("empty", 0755);
    writeFile("empty/data", "");  // a file, not a tree
    writeFile("other.rs", "");
    EXPECT_TRUE(holdsMagazine("packed"));
    EXPECT_TRUE(holdsMagazine("loose"));
    EXPECT_TRUE(holdsMagazine("tree"));
    EXPECT_FALSE(holdsMagazine("empty"));
    EXPECT_EQ(magazineFolderOf("packed"), "packed");
    EXPECT_EQ(magazineFolderOf("packed/data.rs"), "packed");
    EXPECT_EQ(magazineFolderOf("data.rs"), "");  // no such file
    EXPECT_EQ(magazineFolderOf("other.rs"), "");
    EXPECT_EQ(magazineFolderOf("missing"), "");
    writeFile("data.rs", "");
    EXPECT_EQ(magazineFolderOf("data.rs"), ".");
}
