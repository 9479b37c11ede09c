/*
 * Exercises the static ResourceFile layer through lock, unlock, read and close, mostly against
 * small archives written as data.rs in a scratch folder. A test lays out files, locks names, then
 * checks the returned paths, the bytes behind them, the log and what is left on disk. The layer's
 * open archive, its locks and its counter of temporary names are shared by the whole process, so
 * they are reset around each test. Expected paths contain counter values, which makes the order of
 * the locks part of what is tested.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ArchiveFixture.h"
#include "base/debug.h"
#include "base/newCount.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"

namespace {

class ResourceFileTest : public InTempDir {
protected:
    // TMPDIR is copied because later setenv calls may invalidate the pointer that getenv returned.
    // The flag keeps an unset variable apart from one that is set but empty.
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
    // Looks in the current folder for names that start with tmp_, and in this run's own folder for
    // any name at all, so a stray file there shows up too. The run folder under TMPDIR is not
    // searched; tests that use it check it themselves.
    static std::vector<std::string> temporaryFiles() {
        std::vector<std::string> found;
        std::string folder = inRunFolder("");
        for (const std::string& name : listDir())
            if (name.rfind("tmp_", 0) == 0) found.push_back(name);
        // The run folder need not exist, for example before the first extraction, and then counts
        // as empty.
        if (fileExists(folder))
            for (const std::string& name : listDir(folder)) found.push_back(folder + name);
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
    // Both results are copied into strings because the returned text belongs to the lock, and the
    // test still uses it after the unlock.
    std::string first = orFatal(ResourceFile::lock("DATA/configs/msx.txt"));
    // Letter case and the kind of slash do not matter in a lookup, so this finds the same entry,
    // yet it gets its own file instead of sharing the first.
    std::string second = orFatal(ResourceFile::lock("data\\CONFIGS\\msx.txt"));
    EXPECT_EQ(first, inRunFolder("tmp_0.txt"));
    EXPECT_EQ(second, inRunFolder("tmp_1.txt"));
    EXPECT_EQ(readFile(first), TEXT);
    EXPECT_EQ(readFile(second), TEXT);
    EXPECT_TRUE(logContains("LOG: Finished!"));

    ResourceFile::unlock(first.c_str());
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{inRunFolder("tmp_1.txt")});
    // Giving a path back twice is only logged. It must not touch the other lock of the same entry,
    // whose file is released normally below.
    ResourceFile::unlock(first.c_str());
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [" + first + "] --> but its not locked!"));
    ResourceFile::unlock(second.c_str());
    EXPECT_TRUE(temporaryFiles().empty());
    // The counter tells how many names were handed out, not how many files are open, so it stays
    // at 2 after both unlocks.
    EXPECT_EQ(ResourceFile::temporaryCounter(), 2);
}

TEST_F(ResourceFileTest, NamesTheArchiveLacksBecomeBareFileNamesThatAreNeverDeleted) {
    writeFile("data.rs", archiveOf({{"DATA/other.txt", "x"}}));
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {{"DATA/configs/setup.cfg", "setup.cfg"}, {"DATA\\saved\\fil_0.txt", "fil_0.txt"}, {"plain", "plain"}};
    // None of these files exists yet: a lock on a name the archive lacks succeeds without looking
    // for the bare file.
    for (const Case& c : cases) EXPECT_STREQ(orFatal(ResourceFile::lock(c.name)), c.path);

    writeFile("setup.cfg", "settings");
    // This is the second lock on setup.cfg, after the one in the loop. Two unlocks therefore
    // succeed, and the third is the one that logs the warning.
    const char* again = orFatal(ResourceFile::lock("DATA/configs/setup.cfg"));
    ResourceFile::unlock(again);
    // A literal has another address than the pointer that lock returned, so this lock has to be
    // found by its text.
    ResourceFile::unlock("setup.cfg");
    EXPECT_EQ(readFile("setup.cfg"), "settings");
    ResourceFile::unlock("setup.cfg");
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [setup.cfg] --> but its not locked!"));
    // Bare names take no number, so the first extracted file would still be tmp_0.
    EXPECT_EQ(ResourceFile::temporaryCounter(), 0);
}

TEST_F(ResourceFileTest, EachUnlockGivesBackItsOwnLockOfASharedBareName) {
    // An empty file is a valid archive with no entries, so every name locked here turns into its
    // bare file name.
    writeFile("data.rs", "");
    // Two faces of one file name held open at once, given back in the order they were taken.
    const char* first = orFatal(ResourceFile::lock("DATA/fonts/sans.ttf"));
    const char* second = orFatal(ResourceFile::lock("DATA/other/sans.ttf"));
    // The two texts are equal, so the differing addresses are all that tells unlock which lock is
    // meant.
    ASSERT_NE(first, second);
    ResourceFile::unlock(first);
    const char* third = orFatal(ResourceFile::lock("DATA/other.txt"));  // would reuse a lock record given back
    // Had the first unlock released the second record because the texts match, the lock just taken
    // could have overwritten it, and this would read other.txt.
    EXPECT_STREQ(second, "sans.ttf");
    ResourceFile::unlock(third);
    ResourceFile::unlock(second);
    // Three locks and three unlocks balance, so no warning may have been logged yet. The extra
    // unlock by text that follows finds nothing left and logs it.
    EXPECT_FALSE(logContains("WARNING: Tried to unlock [sans.ttf] --> but its not locked!"));
    ResourceFile::unlock("sans.ttf");
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [sans.ttf] --> but its not locked!"));
}

// The suffix starts at the last dot of the last component and keeps its letter case. An extension
// with a hyphen is dropped, a name without a dot is appended whole, and a dot in a folder name
// does not count, whether a slash or a backslash ends that folder.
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
    // The locks must run in table order, because the number in each expected path is the row's
    // index.
    for (const Case& c : cases) {
        const char* path = orFatal(ResourceFile::lock(c.name));
        EXPECT_EQ(path, inRunFolder(c.path));
        EXPECT_EQ(readFile(path), "data");
    }
}

TEST_F(ResourceFileTest, CloseDeletesWhatIsStillLockedAndALaterLockReopens) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    orFatal(ResourceFile::lock("DATA/a.txt"));
    orFatal(ResourceFile::lock("DATA/a.txt"));
    // A lock on a bare name is held as well, to show that close forgets it but leaves its file
    // alone, unlike the two extracted ones.
    orFatal(ResourceFile::lock("DATA/plain.txt"));
    writeFile("plain.txt", "kept");
    ResourceFile::close();
    EXPECT_FALSE(ResourceFile::isOpen());
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_TRUE(fileExists("plain.txt"));
    // Closing a closed layer does nothing, whereas unlock on a closed layer ends the process.
    ResourceFile::close();

    EXPECT_EQ(orFatal(ResourceFile::lock("DATA/a.txt")), inRunFolder("tmp_2.txt"));  // the counter carries on
    EXPECT_TRUE(ResourceFile::isOpen());
}

TEST_F(ResourceFileTest, UnlockOnAClosedLayerIsFatal) {
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program.
    // Here the layer has not been opened at all; the second check covers one that was opened and
    // closed again.
    EXPECT_EXIT(ResourceFile::unlock("tmp_0.txt"), ::testing::ExitedWithCode(1), "Resource closed !");
    writeFile("data.rs", "");
    orFatal(ResourceFile::lock("DATA/a.txt"));
    ResourceFile::close();
    EXPECT_EXIT(ResourceFile::unlock("a.txt"), ::testing::ExitedWithCode(1), "Resource closed !");
}

TEST_F(ResourceFileTest, ExitCleanUpDeletesTemporaryFiles) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    // std::exit runs exit handlers and static destructors, which _exit would skip. The child calls
    // it while both locks are still held.
    EXPECT_EXIT(
        {
            orFatal(ResourceFile::lock("DATA/a.txt"));
            orFatal(ResourceFile::lock("DATA/a.txt"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(temporaryFiles().empty());
}

// An existing file or link is never opened: a taken name moves on to the next number, and a run
// folder that cannot be made here sends the file to the system temporary folder under the
// counter's new value.
TEST_F(ResourceFileTest, TakenNamesMoveOnAndAnUnusableRunFolderFallsBackToTheSystemTemporaryFolder) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    mkdir("alt", 0700);
    // The path is absolute, and the expected fallback paths are built from the same string, since
    // the layer puts its run folder under whatever TMPDIR says.
    std::string alt = dir.path() + "/alt";
    setenv("TMPDIR", alt.c_str(), 1);
    std::string folder = inRunFolder("");
    // The trailing slash has to go: with it, a path that is a link would be resolved to the link's
    // target, and a plain file could not be created under the name.
    folder.pop_back();
    struct Case {
        const char* what;
        // Returns void because the ASSERT macros used inside need that. A failed one leaves only
        // the lambda, not the test.
        std::function<void()> plant;
        // When the folder here is unusable, the attempt uses up number 0, so the first file is
        // tmp_1 under TMPDIR. The second lock spends no further number on the folder here and gets
        // tmp_2.
        std::string first, second;  // the paths of two locks in a row
    } cases[] = {
        {"a taken name",
         [&] {
             mkdir(folder.c_str(), 0700);
             writeFile(inRunFolder("tmp_0.txt"), "someone else's");
         },
         inRunFolder("tmp_1.txt"), inRunFolder("tmp_2.txt")},
        {"a taken name that is a link",
         [&] {
             mkdir(folder.c_str(), 0700);
             // The target is relative to the run folder and so means victim in the test folder,
             // which does not exist at this point. Creating tmp_0.txt through the link would make
             // it appear, and the check on victim below would notice.
             ASSERT_EQ(symlink("../victim", inRunFolder("tmp_0.txt").c_str()), 0);
         },
         inRunFolder("tmp_1.txt"), inRunFolder("tmp_2.txt")},
        {"a file holding the run folder's name", [&] { writeFile(folder, "someone else's"); },
         inRunFolder("tmp_1.txt", alt), inRunFolder("tmp_2.txt", alt)},
        {"a link holding the run folder's name",
         [&] {
             mkdir("victim", 0700);
             // Here the target is a real folder, so a layer that accepted the link would work
             // without error but put its files into victim.
             ASSERT_EQ(symlink("victim", folder.c_str()), 0);
         },
         inRunFolder("tmp_1.txt", alt), inRunFolder("tmp_2.txt", alt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the counter at 0, which the expected names of each case rely on.
        ResourceFile::resetForTests();
        // Clears what the previous case planted. For a link, remove_all deletes the link itself
        // and not its target, hence the separate call for victim.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all("victim");
        c.plant();
        std::string first = orFatal(ResourceFile::lock("DATA/a.txt"));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(readFile(first), TEXT);
        struct stat st;
        ASSERT_EQ(stat(first.c_str(), &st), 0);
        // The extracted file may be read and written by its owner only. The mask strips the file
        // type bits from the mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(orFatal(ResourceFile::lock("DATA/a.txt")), c.second);
        ResourceFile::close();
        EXPECT_FALSE(fileExists(first));
        // Closing removes the fallback run folder too, not just the files in it. In the cases that
        // never needed it, it must not have been made.
        EXPECT_FALSE(fileExists(inRunFolder("", alt)));
        EXPECT_TRUE(!fileExists("victim") || listDir("victim").empty());
        EXPECT_TRUE(std::filesystem::is_symlink(folder) || fileExists(folder));  // what was planted stays
    }
}

TEST_F(ResourceFileTest, NoPlaceForATemporaryFileIsAnErrorAndDeletesNothing) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    std::string folder = inRunFolder("");
    folder.pop_back();
    // A plain file blocks the run folder here, and TMPDIR points to a folder that does not exist,
    // so both places fail.
    writeFile(folder, "someone else's");
    setenv("TMPDIR", (dir.path() + "/missing").c_str(), 1);
    Expected<const char*> path = ResourceFile::lock("DATA/a.txt");
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().message, "Cannot save temporary file ! (On C:\\ or in current dir)");
    EXPECT_EQ(readFile(folder), "someone else's");
    // The failed lock must not have recorded the blocked name as its own, or closing would delete
    // the planted file.
    ResourceFile::close();
    EXPECT_EQ(readFile(folder), "someone else's");
}

// A killed run deletes nothing. The next run's first lock deletes the folders of runs that are no
// longer alive, here and in the system temporary folder, when they hold only files this layer
// names; everything else stays.
TEST_F(ResourceFileTest, FoldersOfEndedRunsGoAtTheFirstLockAndNothingElseDoes) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    mkdir("alt", 0700);
    setenv("TMPDIR", (dir.path() + "/alt").c_str(), 1);
    pid_t child = fork();
    // _exit keeps the child from running the exit handlers and static destructors it inherited
    // from the test program.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Reaping the child matters: until then it stays a zombie, and its process id still counts as
    // existing.
    waitpid(child, nullptr, 0);
    std::string dead = std::string(TEMPORARY_FOLDER_PREFIX) + std::to_string(child);
    // The parent process waits for this one and so is a running process other than the test
    // itself.
    std::string alive = std::string(TEMPORARY_FOLDER_PREFIX) + std::to_string(getppid());
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::string> files;
        bool removed;
    } cases[] = {
        {"an ended run's folder here", dead, {"tmp_0.ttf", "tmp_1.png", "tmp_2README", "tmp_3"}, true},
        {"an ended run's folder in the system temporary folder", "alt/" + dead, {"tmp_7.txt"}, true},
        {"an ended run's empty folder", "alt/" + dead + "0", {}, true},
        {"an ended run's folder holding a file of someone else", dead + "0", {"tmp_0.ttf", "notes.txt"}, false},
        {"an ended run's folder holding a folder", dead + "00", {"tmp_0.ttf", "tmp_1/"}, false},
        {"a live run's folder", alive, {"tmp_0.ttf"}, false},
        {"a folder named almost like ours", std::string(TEMPORARY_FOLDER_PREFIX) + "12x", {"tmp_0.ttf"}, false},
        {"a folder with a leading zero",
         std::string(TEMPORARY_FOLDER_PREFIX) + "0" + std::to_string(child),
         {"tmp_0.ttf"},
         false},
    };
    for (const Case& c : cases) {
        mkdir(c.folder.c_str(), 0700);
        for (const std::string& file : c.files) {
            // A trailing slash in the table marks a folder to create in place of a file.
            if (file.back() == '/')
                mkdir((c.folder + "/" + file).c_str(), 0700);
            else
                writeFile(c.folder + "/" + file, "x");
        }
    }
    // These carry a name the layer uses but lie outside any run folder, so the clean-up must not
    // go by the file name alone.
    writeFile("tmp_0.ttf", "someone else's");
    writeFile("alt/tmp_0.ttf", "someone else's");

    EXPECT_TRUE(ResourceFile::lock("DATA/a.txt").ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder that stays must stay whole. The one with notes.txt has to keep its tmp_0.ttf as
        // well, so the contents must be judged before anything is deleted.
        EXPECT_EQ(fileExists(c.folder), !c.removed);
        if (c.removed) continue;
        for (const std::string& file : c.files) EXPECT_TRUE(fileExists(c.folder + "/" + file)) << file;
    }
    EXPECT_EQ(readFile("tmp_0.ttf"), "someone else's");
    EXPECT_EQ(readFile("alt/tmp_0.ttf"), "someone else's");
}

// A file that cannot be written for lack of space is deleted, half written as it is, and made
// again in the system temporary folder; any other write failure is the archive's "Write error !".
TEST_F(ResourceFileTest, ALackOfSpaceMovesTheFileToTheSystemTemporaryFolder) {
    // With at most 1000 bytes taken by each write, 3000 bytes need three writes, which also makes
    // the layer carry on after short writes.
    std::string bytes = randomBytes(3000, 5);
    writeFile("data.rs", archiveOf({{"DATA/a.ttf", bytes}}));
    mkdir("alt", 0700);
    std::string alt = dir.path() + "/alt";
    setenv("TMPDIR", alt.c_str(), 1);
    struct Case {
        const char* what;
        int error;
        int writesBeforeFailing;  // each write takes at most 1000 bytes
        // One failure spoils only the folder here and lets the next attempt succeed; 1000 failures
        // spoil the fallback too. The EIO case also fails just once, so its error shows that no
        // second attempt was made.
        int failingWrites;
        std::string path;  // or, when empty, the lock fails with "Write error !"
    } cases[] = {
        {"no space at the first write", ENOSPC, 0, 1, inRunFolder("tmp_1.ttf", alt)},
        {"no space after a third of the file", ENOSPC, 1, 1, inRunFolder("tmp_1.ttf", alt)},
        {"over the quota", EDQUOT, 2, 1, inRunFolder("tmp_1.ttf", alt)},
        {"no space in either folder", ENOSPC, 1, 1000, ""},
        {"a failing device", EIO, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceFile::resetForTests();
        int writes = 0;
        int failed = 0;
        // Stands in for write and, like it, returns -1 with errno set. With one write allowed and
        // one failure, the first call stores 1000 bytes, the second reports the error, and the
        // calls after that, now for the file under TMPDIR, go through.
        ResourceFile::setWriteForTests([&](int fd, const void* data, size_t size) -> ssize_t {
            if (writes++ >= c.writesBeforeFailing && failed < c.failingWrites) {
                ++failed;
                errno = c.error;
                return -1;
            }
            return ::write(fd, data, std::min<size_t>(size, 1000));
        });
        Expected<const char*> path = ResourceFile::lock("DATA/a.ttf");
        // The hook refers to locals of this loop pass, so it is removed before a failed ASSERT or
        // the continue can leave the pass.
        ResourceFile::setWriteForTests(nullptr);
        if (c.path.empty()) {
            ASSERT_FALSE(path.ok());
            EXPECT_EQ(path.error().message, "Write error !");
            EXPECT_TRUE(temporaryFiles().empty());
            EXPECT_TRUE(!fileExists(inRunFolder("", alt)) || listDir(inRunFolder("", alt)).empty());
            continue;
        }
        ASSERT_TRUE(path.ok()) << path.error().message;
        EXPECT_EQ(path.value(), c.path);
        EXPECT_EQ(readFile(path.value()), bytes);
        EXPECT_TRUE(temporaryFiles().empty());  // the half file here is gone
        ResourceFile::close();
        EXPECT_FALSE(fileExists(c.path));
    }
}

TEST_F(ResourceFileTest, FailedDeletionIsLoggedAndTheLockReleased) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", TEXT}}));
    const char* path = orFatal(ResourceFile::lock("DATA/a.txt"));
    // Swaps the extracted file for a folder with something in it, so that the layer's own deletion
    // fails.
    ASSERT_EQ(unlink(path), 0);
    mkdir(path, 0700);
    writeFile(std::string(path) + "/inside", "x");  // a folder that is not empty cannot be removed
    // Spelled out anew because the text behind path belongs to the lock, which the next line gives
    // back.
    std::string name = inRunFolder("tmp_0.txt");
    ResourceFile::unlock(name.c_str());
    // On Linux 39 is ENOTEMPTY, the error for removing a folder that still has contents; a plain
    // unlink of a folder would report EISDIR.
    EXPECT_TRUE(logContains("WARNING: Cannot remove [" + name + "] [error=39]"));
    ResourceFile::unlock(name.c_str());
    EXPECT_TRUE(logContains("WARNING: Tried to unlock [" + name + "] --> but its not locked!"));
}

// Broken archives give the reader's message, and the failed lock leaves neither a temporary file
// nor a lock behind: giving its path back afterwards finds nothing locked.
TEST_F(ResourceFileTest, BrokenArchivesAreErrorsThatLeaveNoTemporaryFileOrLock) {
    std::string good = archiveOf({{"DATA/good.txt", TEXT}});
    std::string text = textBytes(4000);
    std::string block = packedBlock(text);
    std::string stored = rawEntry("DATA/a.txt", randomBytes(3000, 9), 3000, 0);
    // The size in an entry must match the decoded length exactly: the block decodes to 4000 bytes,
    // so both 4001 and 3999 are errors. Most cases follow a good entry, so the fault lies beyond
    // the archive's start.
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
        // Compared as strings, since comparing the two char pointers would compare addresses.
        if (std::string(c.what) != "no archive") writeFile("data.rs", c.archive);
        const int newsBefore = liveNewCount();
        const int blocksBefore = debugLiveBlocks();
        {
            // The inner block ends the life of the result, and of whatever it holds, before the
            // counts are compared.
            Expected<const char*> path = ResourceFile::lock("DATA/a.txt");
            ASSERT_FALSE(path.ok());
            EXPECT_EQ(path.error().message, c.message);
        }
        EXPECT_TRUE(temporaryFiles().empty());
        EXPECT_EQ(debugLiveBlocks(), blocksBefore);
        // An archive that could not be opened or whose entries could not be listed leaves the
        // layer closed, and unlock would then end the process. When it is open, the counter minus
        // one is the number the failed lock used.
        if (ResourceFile::isOpen()) {
            std::string name = inRunFolder("tmp_" + std::to_string(ResourceFile::temporaryCounter() - 1) + ".txt");
            ResourceFile::unlock(name.c_str());
            EXPECT_TRUE(logContains("WARNING: Tried to unlock [" + name + "] --> but its not locked!"));
            ResourceFile::close();
        }
        EXPECT_EQ(liveNewCount(), newsBefore);  // a directory that failed to load is not kept either
    }
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(ResourceFileTest, WithoutAnArchiveTheDataTreeStandsForItAndBareNamesComeAfter) {
    std::filesystem::create_directories("DATA/arts/sub");
    writeFile("DATA/arts/index.art", "tree article");
    writeFile("index.art", "bare article");
    writeFile("loose.txt", "bare only");
    writeFile("secret.txt", "outside");
    // No data.rs is written, which is what makes the DATA folder count. For the name with dots,
    // the path as written would reach the real secret.txt, so it is the returned text that shows
    // the tree lookup was refused.
    struct Case {
        const char* what;
        const char* name;
        const char* path;
    } cases[] = {
        {"a tree file by its own name", "DATA/arts/index.art", "DATA/arts/index.art"},
        {"letter case and backslashes as the archive ignores them", "data\\ARTS\\Index.ART", "DATA/arts/index.art"},
        {"a name the tree lacks is the bare name", "DATA/arts/loose.txt", "loose.txt"},
        {"a folder is no file", "DATA/arts/sub", "sub"},
        {"no part may leave the tree", "DATA/arts/../../secret.txt", "secret.txt"},
        {"only DATA/ names are looked up in the tree", "arts/index.art", "index.art"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* path = orFatal(ResourceFile::lock(c.name));
        EXPECT_STREQ(path, c.path);
        // Tree files are locked and given back like the others, but the unlock must not delete
        // them, as the check after the loop confirms.
        ResourceFile::unlock(path);
    }
    EXPECT_TRUE(fileExists("DATA/arts/index.art"));  // handed out as it is, never deleted
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(ResourceFileTest, AnArchiveKeepsItsPrecedenceOverTheDataTree) {
    std::filesystem::create_directories("DATA/arts");
    writeFile("DATA/arts/index.art", "tree article");
    writeFile("DATA/arts/other.art", "tree other");
    writeFile("data.rs", archiveOf({{"DATA/arts/index.art", TEXT}}));
    // The answer is already right before any lock has opened the archive.
    EXPECT_FALSE(ResourceFile::readsSourceTree());
    const char* packed = orFatal(ResourceFile::lock("DATA/arts/index.art"));
    EXPECT_EQ(readFile(packed), TEXT);
    ResourceFile::unlock(packed);
    // Beside an archive the tree is not read at all: a name the archive lacks is the bare name.
    const char* other = orFatal(ResourceFile::lock("DATA/arts/other.art"));
    EXPECT_STREQ(other, "other.art");
    ResourceFile::unlock(other);
}

TEST_F(ResourceFileTest, AnArchiveThatCannotBeOpenedIsAnErrorEvenBesideADataTree) {
    std::filesystem::create_directories("DATA/arts");
    writeFile("DATA/arts/index.art", "tree article");
    // A link to nowhere makes data.rs exist as a name but fail to open. A check that follows links
    // would take it for absent and wrongly turn to the tree.
    ASSERT_EQ(symlink("missing.rs", "data.rs"), 0);
    EXPECT_FALSE(ResourceFile::readsSourceTree());
    Expected<const char*> path = ResourceFile::lock("DATA/arts/index.art");
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().message, "Cannot open resource file !");
    unlink("data.rs");
    std::filesystem::remove_all("DATA");
    std::filesystem::create_directories("data");  // any letter case
    // The answer changes without a reset in between, so the earlier one was not kept.
    EXPECT_TRUE(ResourceFile::readsSourceTree());
}

TEST_F(ResourceFileTest, ReadGivesWhatALockHandsOutWithoutATemporaryFile) {
    const std::string text = textBytes(4000);
    const std::string stored = randomBytes(3000, 7);
    const std::string cut = rawEntry("DATA/cut.bin", stored, 3000, 0);
    // The damaged entry comes last, so the missing byte shifts no other entry. The archive still
    // loads, and only reading this entry fails.
    writeFile("data.rs",
              archiveOf({{"DATA/packed.txt", text}, {"DATA/stored.bin", stored}}) + cut.substr(0, cut.size() - 1));
    writeFile("bare.txt", TEXT);
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        const char* message;  // null: read
    } cases[] = {
        {"a packed entry", "data\\PACKED.txt", text, nullptr},
        {"a stored entry", "DATA/stored.bin", stored, nullptr},
        {"a bare file beside the archive", "bare.txt", TEXT, nullptr},
        {"a name that is nowhere", "missing.txt", "", "Read error !"},
        {"an entry cut short", "DATA/cut.bin", "", "Read error !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with content so that the comparison below shows two things: a successful read
        // replaces it, and a failed one leaves the string empty.
        std::string bytes = "left over";
        Status status = ResourceFile::read(c.name, bytes);
        EXPECT_EQ(status.ok(), c.message == nullptr);
        if (!status.ok()) {
            EXPECT_EQ(status.error().message, c.message);
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of binary bytes;
        // the size is shown instead.
        EXPECT_TRUE(bytes == c.bytes) << bytes.size() << " bytes";
        EXPECT_TRUE(temporaryFiles().empty());
    }
    EXPECT_EQ(ResourceFile::temporaryCounter(), 0);
}
