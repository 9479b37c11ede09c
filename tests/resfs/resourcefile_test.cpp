#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "ArchiveFixture.h"
#include "base/debug.h"
#include "base/newCount.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"

namespace {

class ResourceFileTest : public InTempDir {
protected:
    void SetUp() override {
        ResourceFile::resetForTests();
        const char* tmp = std::getenv("TMPDIR");
        savedTmpDir_ = tmp ? tmp : "";
        hadTmpDir_ = tmp != nullptr;
    }
    void TearDown() override {
        ResourceFile::resetForTests();
        if (hadTmpDir_)
            setenv("TMPDIR", savedTmpDir_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    static std::vector<std::string> temporaryFiles() {
        std::vector<std::string> found;
        for (const std::string& name : listDir())
            if (name.rfind("tmp_", 0) == 0) found.push_back(name);
        return found;
    }

private:
    std::string savedTmpDir_;
    bool hadTmpDir_ = false;
};

const std::string TEXT = "first line\nsecond line\n";

}  // namespace

TEST_F(ResourceFileTest, EveryLockExtractsAFreshTemporaryFileThatItsUnlockDeletes) {
    writeFile("data.rs", archiveOf({{"DATA/configs/msx.txt", TEXT}}));
    std::string first = orFatal(ResourceFile::lock("DATA/configs/msx.txt"));
    std::string second = orFatal(ResourceFile::lock("data\\CONFIGS\\msx.txt"));
    EXPECT_EQ(first, "tmp_0.txt");
    EXPECT_EQ(second, "tmp_1.txt");
    EXPECT_EQ(readFile(first), TEXT);
    EXPECT_EQ(readFile(second), TEXT);
    EXPECT_TRUE(logContains("LOG: Finished!"));

    ResourceFile::unlock(first.c_str());
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{"tmp_1.txt"});
    ResourceFile::unlock(first.c_str());
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [tmp_0.txt] --> but its not locked!"));
    ResourceFile::unlock(second.c_str());
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_EQ(ResourceFile::temporaryCounter(), 2);
}

TEST_F(ResourceFileTest, NamesTheArchiveLacksBecomeBareFileNamesThatAreNeverDeleted) {
    writeFile("data.rs", archiveOf({{"DATA/other.txt", "x"}}));
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {{"DATA/configs/setup.cfg", "setup.cfg"}, {"DATA\\saved\\fil_0.txt", "fil_0.txt"}, {"plain", "plain"}};
    for (const Case& c : cases) EXPECT_STREQ(orFatal(ResourceFile::lock(c.name)), c.path);

    writeFile("setup.cfg", "settings");
    const char* again = orFatal(ResourceFile::lock("DATA/configs/setup.cfg"));
    ResourceFile::unlock(again);
    ResourceFile::unlock("setup.cfg");
    EXPECT_EQ(readFile("setup.cfg"), "settings");
    ResourceFile::unlock("setup.cfg");
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [setup.cfg] --> but its not locked!"));
    EXPECT_EQ(ResourceFile::temporaryCounter(), 0);
}

TEST_F(ResourceFileTest, EachUnlockGivesBackItsOwnLockOfASharedBareName) {
    writeFile("data.rs", "");
    // Two faces of one file name held open at once, given back in the order they were taken.
    const char* first = orFatal(ResourceFile::lock("DATA/fonts/sans.ttf"));
    const char* second = orFatal(ResourceFile::lock("DATA/other/sans.ttf"));
    ASSERT_NE(first, second);
    ResourceFile::unlock(first);
    const char* third = orFatal(ResourceFile::lock("DATA/other.txt"));  // would reuse a lock record given back
    EXPECT_STREQ(second, "sans.ttf");
    ResourceFile::unlock(third);
    ResourceFile::unlock(second);
    EXPECT_FALSE(logContains("WARNING: Tried to unlock [sans.ttf] --> but its not locked!"));
    ResourceFile::unlock("sans.ttf");
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [sans.ttf] --> but its not locked!"));
}

TEST_F(ResourceFileTest, TemporaryNamesKeepOnlyAPlainExtensionOfTheLastComponent) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"DATA/panels/cover.PNG", "tmp_0.PNG"}, {"DATA/fonts/x.tar-gz", "tmp_1"},
        {"DATA/v1.2/README", "tmp_2README"},    {"DATA/a.b\\c", "tmp_3c"},
        {"DATA/arts/index.", "tmp_4."},
    };
    std::vector<FixtureFile> files;
    for (const Case& c : cases) files.push_back({c.name, "data"});
    writeFile("data.rs", archiveOf(files));
    for (const Case& c : cases) {
        const char* path = orFatal(ResourceFile::lock(c.name));
        EXPECT_STREQ(path, c.path);
        EXPECT_EQ(readFile(path), "data");
    }
}

TEST_F(ResourceFileTest, CloseDeletesWhatIsStillLockedAndALaterLockReopens) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    orFatal(ResourceFile::lock("DATA/a.txt"));
    orFatal(ResourceFile::lock("DATA/a.txt"));
    orFatal(ResourceFile::lock("DATA/plain.txt"));
    writeFile("plain.txt", "kept");
    ResourceFile::close();
    EXPECT_FALSE(ResourceFile::isOpen());
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_TRUE(fileExists("plain.txt"));
    ResourceFile::close();

    EXPECT_STREQ(orFatal(ResourceFile::lock("DATA/a.txt")), "tmp_2.txt");  // the counter carries on
    EXPECT_TRUE(ResourceFile::isOpen());
}

TEST_F(ResourceFileTest, UnlockOnAClosedLayerIsFatal) {
    EXPECT_EXIT(ResourceFile::unlock("tmp_0.txt"), ::testing::ExitedWithCode(1), "Resource closed !");
    writeFile("data.rs", "");
    orFatal(ResourceFile::lock("DATA/a.txt"));
    ResourceFile::close();
    EXPECT_EXIT(ResourceFile::unlock("a.txt"), ::testing::ExitedWithCode(1), "Resource closed !");
}

TEST_F(ResourceFileTest, ExitCleanUpDeletesTemporaryFiles) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    EXPECT_EXIT(
        {
            orFatal(ResourceFile::lock("DATA/a.txt"));
            orFatal(ResourceFile::lock("DATA/a.txt"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(temporaryFiles().empty());
}

// An existing file or link where the temporary file would go is never opened: the file goes to the
// system temporary folder under the counter's new value, and the next lock tries here again.
TEST_F(ResourceFileTest, TakenTemporaryNameFallsBackToTheSystemTemporaryFolder) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    mkdir("alt", 0700);
    std::string alt = dir.path() + "/alt";
    setenv("TMPDIR", alt.c_str(), 1);
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "link" : "file");
        ResourceFile::resetForTests();
        unlink("tmp_0.txt");
        if (asLink) {
            ASSERT_EQ(symlink("victim", "tmp_0.txt"), 0);
        } else {
            writeFile("tmp_0.txt", "someone else's");
        }

        std::string fallback = orFatal(ResourceFile::lock("DATA/a.txt"));
        EXPECT_EQ(fallback, alt + "/tmp_1.txt");
        EXPECT_EQ(readFile(fallback), TEXT);
        struct stat st;
        ASSERT_EQ(stat(fallback.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_STREQ(orFatal(ResourceFile::lock("DATA/a.txt")), "tmp_1.txt");
        ResourceFile::close();
        EXPECT_FALSE(fileExists(fallback));
        EXPECT_FALSE(fileExists("victim"));
        if (!asLink) {
            EXPECT_EQ(readFile("tmp_0.txt"), "someone else's");
        }
    }
}

TEST_F(ResourceFileTest, NoPlaceForATemporaryFileIsAnErrorAndDeletesNothing) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    writeFile("tmp_0.txt", "someone else's");
    setenv("TMPDIR", (dir.path() + "/missing").c_str(), 1);
    Expected<const char*> path = ResourceFile::lock("DATA/a.txt");
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().message, "Cannot save temporary file ! (On C:\\ or in current dir)");
    EXPECT_EQ(readFile("tmp_0.txt"), "someone else's");
    ResourceFile::close();
    EXPECT_EQ(readFile("tmp_0.txt"), "someone else's");
}

TEST_F(ResourceFileTest, FailedDeletionIsLoggedAndTheLockReleased) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    const char* path = orFatal(ResourceFile::lock("DATA/a.txt"));
    ASSERT_EQ(unlink(path), 0);
    mkdir(path, 0700);
    writeFile(std::string(path) + "/inside", "x");  // a folder that is not empty cannot be removed
    ResourceFile::unlock("tmp_0.txt");
    EXPECT_TRUE(logContains("WARNING: Cannot remove [tmp_0.txt] [error=39]"));
    ResourceFile::unlock("tmp_0.txt");
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [tmp_0.txt] --> but its not locked!"));
}

// Broken archives give the reader's message, and the failed lock leaves neither a temporary file
// nor a lock behind: giving its path back afterwards finds nothing locked.
TEST_F(ResourceFileTest, BrokenArchivesAreErrorsThatLeaveNoTemporaryFileOrLock) {
    std::string good = archiveOf({{"DATA/good.txt", TEXT}});
    std::string text = textBytes(4000);
    std::string block = packedBlock(text);
    std::string stored = rawEntry("DATA/a.txt", randomBytes(3000, 9), 3000, 0);
    struct Case {
        const char* what;
        std::string archive;
        const char* message;
    } cases[] = {
        {"no archive", "", "Cannot open resource file !"},
        {"wrong magic after good entries", good + rawEntry("DATA/a.txt", "abc", 3, 0, 0x667), "Broken resource file !"},
        {"stored block cut short", good + stored.substr(0, stored.size() - 1), "Read error !"},
        {"packed block cut short", good + rawEntry("DATA/a.txt", block, 4000, 1).substr(0, 270 + 1000), "Read error !"},
        {"file size one more than decoded", good + rawEntry("DATA/a.txt", block, 4001, 1), "HUFF broken !"},
        {"file size one less than decoded", good + rawEntry("DATA/a.txt", block, 3999, 1), "HUFF broken !"},
        {"all counts zero", good + rawEntry("DATA/a.txt", std::string(1030, '\0'), 0, 1), "HUFF broken !"},
        {"no end code", good + rawEntry("DATA/a.txt", block.substr(0, block.size() - 40), 4000, 1), "HUFF broken !"},
        {"no whole count table", good + rawEntry("DATA/a.txt", block.substr(0, 1000), 0, 1), "HUFF broken !"},
        {"file size far beyond the stream", good + rawEntry("DATA/a.txt", block, 0x7FFFFFFF, 1), "HUFF broken !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink("data.rs");
        if (std::string(c.what) != "no archive") writeFile("data.rs", c.archive);
        const int newsBefore = liveNewCount();
        const int blocksBefore = debugLiveBlocks();
        {
            Expected<const char*> path = ResourceFile::lock("DATA/a.txt");
            ASSERT_FALSE(path.ok());
            EXPECT_EQ(path.error().message, c.message);
        }
        EXPECT_TRUE(temporaryFiles().empty());
        EXPECT_EQ(debugLiveBlocks(), blocksBefore);
        if (ResourceFile::isOpen()) {
            std::string name = "tmp_" + std::to_string(ResourceFile::temporaryCounter() - 1) + ".txt";
            ResourceFile::unlock(name.c_str());
            EXPECT_TRUE(logContains("WARNING: Tried to unlock [" + name + "] --> but its not locked!"));
            ResourceFile::close();
        }
        EXPECT_EQ(liveNewCount(), newsBefore);  // a directory that failed to load is not kept either
    }
    EXPECT_TRUE(temporaryFiles().empty());
}
