/*
 * Exercises the reading side of the resource archives: listing entries, finding one by name and
 * extracting its bytes to a sink or a stream. The tests write an archive as data.rs, load it into
 * a ResourceDirectory, then walk the list from head() or ask find() for an entry. Extraction is
 * given the archive's path as well as the entry, so data.rs has to stay in place after loading.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "ArchiveFixture.h"
#include "resfs/LockedPath.h"
#include "resfs/ResourceArchive.h"
#include "support/TestDir.h"

using Archive = InTempDir;

namespace {

// Returns an entry's content as the sink received it. The size of each delivery is appended to
// pieces, so a caller that reuses the vector clears it first.
std::string extractToString(const ResourceEntry& entry, std::vector<size_t>* pieces = nullptr) {
    struct Collected {
        std::string bytes;
        std::vector<size_t>* pieces;
    } collected{{}, pieces};
    ByteSink sink{[](void* context, const uint8_t* bytes, size_t size) {
                      auto* c = static_cast<Collected*>(context);
                      c->bytes.append(reinterpret_cast<const char*>(bytes), size);
                      if (c->pieces) c->pieces->push_back(size);
                      return true;
                  },
                  &collected};
    EXPECT_EQ(tryExtractEntry("data.rs", entry, sink), ArchiveError::NONE);
    return collected.bytes;
}

}  // namespace

TEST_F(Archive, DirectoryRunsNewestFirstAndLogsEveryEntry) {
    writeFile("data.rs", archiveOf({{"DATA/a.txt", "abc"}, {"DATA/b.txt", textBytes(3000)}}));
    ResourceDirectory dir;
    ASSERT_TRUE(dir.load("data.rs").ok());
    ASSERT_NE(dir.head(), nullptr);
    EXPECT_STREQ(dir.head()->name, "DATA/b.txt");
    ASSERT_NE(dir.head()->next, nullptr);
    EXPECT_STREQ(dir.head()->next->name, "DATA/a.txt");
    EXPECT_EQ(dir.head()->next->next, nullptr);
    int32_t packedSize = dir.head()->storedSize;
    EXPECT_LT(packedSize, 3000);
    // The brackets hold stored size, file size and packed flag, then the offset of the data. A
    // header takes 270 bytes, so the first data starts at 270 and the second at 270 + 3 + 270 =
    // 543.
    std::vector<std::string> expected = {
        "LOG: Initialising resource [data.rs] ",
        "LOG: Resource magic [270] ",
        "LOG: Adding: [DATA/a.txt] [3 3 0] [270] ",
        "LOG: Adding: [DATA/b.txt] [" + std::to_string(packedSize) + " 3000 1] [543] ",
        "LOG: Finished!",
    };
    EXPECT_EQ(logMessages(), expected);
}

TEST_F(Archive, LookupIgnoresCaseAndSeparatorsAndTheLaterEntryWins) {
    std::string longName = "DATA/" + std::string(251, 'n');  // 256 characters
    // Two of these names are equal once case and slash direction are ignored. The raw entry at the
    // end has an empty name, which a request for "" must still not find.
    writeFile("data.rs", archiveOf({{"DATA/configs/msx.txt", "msx"},
                                    {"DATA/Dup.txt", "first"},
                                    {"data\\dup.TXT", "second"},
                                    {longName, "long"}}) +
                             rawEntry("", "nameless", 8, 0));
    ResourceDirectory dir;
    ASSERT_TRUE(dir.load("data.rs").ok());
    struct Case {
        std::string request;
        const char* found;  // content of the entry found, or null
    } cases[] = {
        {"data\\configs\\MSX.TXT", "msx"}, {"DATA/configs/msx.txt", "msx"},
        {"DATA/dup.txt", "second"},        {longName, "long"},
        {longName + "n", nullptr},         {"", nullptr},
        {"DATA/configs/msx.tx", nullptr},  {"DATA/configs/msx.txt ", nullptr},
    };
    for (const Case& c : cases) {
        const ResourceEntry* e = dir.find(c.request.c_str());
        if (!c.found) {
            EXPECT_EQ(e, nullptr) << c.request;
        } else {
            ASSERT_NE(e, nullptr) << c.request;
            EXPECT_EQ(extractToString(*e), c.found) << c.request;
        }
    }
}

// The directory ends at the first header that cannot be read whole, and says why in one line.
TEST_F(Archive, AnEarlyEndKeepsTheEntriesBeforeItAndIsWarnedAbout) {
    std::string one = archiveOf({{"DATA/a.txt", "abc"}});  // 273 bytes
    // The second header starts at 273 and its data at 543. Cutting at 273 + 269 leaves that header
    // one byte short; dropping the very last byte leaves the header whole, so the entry is still
    // listed.
    std::string two = one + rawEntry("DATA/b.txt", "xyz", 3, 0);
    struct Case {
        const char* what;
        std::string bytes;  // written as data.rs, or none for a folder of that name
        bool folder;
        int entries;  // entries listed
        std::string warning;
    } cases[] = {
        {"sound", two, false, 2, ""},
        {"empty", "", false, 0, ""},
        {"cut inside the first header", two.substr(0, 100), false, 0,
         "WARNING: Archive [data.rs] ends inside the header of entry 1 at offset 0; the directory stops there"},
        {"cut inside the second header", two.substr(0, 273 + 269), false, 1,
         "WARNING: Archive [data.rs] ends inside the header of entry 2 at offset 273; the directory stops there"},
        {"cut inside the second data block", two.substr(0, two.size() - 1), false, 2,
         "WARNING: Archive [data.rs] ends inside the data of entry 2 at offset 543; the directory stops there"},
        {"a folder", "", true, 0, "WARNING: Archive [data.rs] cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink("data.rs");
        if (c.folder)
            ASSERT_EQ(mkdir("data.rs", 0700), 0);
        else
            writeFile("data.rs", c.bytes);
        ResourceDirectory dir;
        // Damage is not a load error: even for a folder the result is NONE, and only warning()
        // tells the cases apart.
        EXPECT_EQ(dir.tryLoad("data.rs"), ArchiveError::NONE);
        int listed = 0;
        for (const ResourceEntry* e = dir.head(); e; e = e->next) ++listed;
        EXPECT_EQ(listed, c.entries);
        EXPECT_EQ(dir.warning(), c.warning);
        std::vector<std::string> log = logMessages();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.back(), "LOG: Finished!");
        // An expected warning must stand just before the closing line; with none expected, the
        // comparison with an empty string has to be false.
        EXPECT_EQ(log[log.size() - 2] == c.warning, !c.warning.empty()) << log[log.size() - 2];
        if (c.folder) rmdir("data.rs");
    }
}

TEST_F(Archive, ExtractsStoredEntriesInPiecesAndPackedEntriesWhole) {
    std::string stored = randomBytes(2500, 3);
    std::string text = textBytes(70000);
    writeFile("data.rs", archiveOf({{"DATA/random.bin", stored}, {"DATA/empty", ""}, {"DATA/text.art", text}}));
    ResourceDirectory dir;
    ASSERT_TRUE(dir.load("data.rs").ok());
    std::vector<size_t> pieces;
    EXPECT_EQ(extractToString(*dir.find("DATA/random.bin"), &pieces), stored);
    // Stored data arrives in steps of 1024 bytes: 2500 = 1024 + 1024 + 452.
    EXPECT_EQ(pieces, (std::vector<size_t>{1024, 1024, 452}));
    // A packed block starts with a 1024-byte count table, more than coding 2500 random bytes can
    // save, so they are stored unpacked.
    EXPECT_EQ(dir.find("DATA/random.bin")->packed, 0);
    EXPECT_EQ(extractToString(*dir.find("DATA/empty")), "");
    pieces.clear();
    EXPECT_EQ(extractToString(*dir.find("DATA/text.art"), &pieces), text);
    // The braces make one element of value 70000: the decoded text comes in a single delivery.
    EXPECT_EQ(pieces, std::vector<size_t>{70000});
}

TEST_F(Archive, NegativeStoredSizeNeitherLoopsNorReads) {
    // The stored size is minus the header size. Added to the position after this header, it would
    // lead back to offset 0 and the same entry would be read forever. The next header follows
    // directly, so DATA/after.txt is found only if a negative size moves nothing.
    std::vector<uint8_t> h = ArchiveWriter::header("DATA/neg", -270, 5, 0);
    writeFile("data.rs", std::string(h.begin(), h.end()) + archiveOf({{"DATA/after.txt", "after"}}));
    ResourceDirectory dir;
    ASSERT_EQ(dir.tryLoad("data.rs"), ArchiveError::NONE);
    EXPECT_EQ(extractToString(*dir.find("DATA/neg")), "");
    EXPECT_EQ(extractToString(*dir.find("DATA/after.txt")), "after");
}

TEST_F(Archive, WriteFailuresAreReportedAsErrors) {
    writeFile("data.rs", archiveOf({{"DATA/stored", randomBytes(100, 1)}, {"DATA/packed", textBytes(5000)}}));
    ResourceDirectory dir;
    ASSERT_TRUE(dir.load("data.rs").ok());
    for (const char* name : {"DATA/stored", "DATA/packed"}) {
        SCOPED_TRACE(name);
        const ResourceEntry* e = dir.find(name);
        FileHandle full(std::fopen("/dev/full", "wb"));
        // Writes to /dev/full fail for lack of space. Without a buffer the writing call itself
        // fails; buffered, the 100 stored bytes could be accepted and fail only at a later flush.
        std::setvbuf(full.get(), nullptr, _IONBF, 0);
        Status status = extractEntry("data.rs", *e, full.get());
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().message, "Write error !");
    }
}
