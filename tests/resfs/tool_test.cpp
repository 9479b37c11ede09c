/*
 * Runs the quillwort-tool program through the shell in a scratch folder and judges it by exit
 * status, printed text and the files it leaves. Tests write a source tree under root, pack it,
 * then list, verify or extract from the archive; damaged archives are put together directly from
 * fixture helpers. Success is status 0, a failed operation 1 and wrong usage 2.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveFixture.h"
#include "support/TestDir.h"

using ArchiveTool = InTempDir;

namespace {

// The arguments reach the shell as they are, so callers can add redirections, and a name with
// backslashes needs quotes.
std::string tool(const std::string& args) { return binPath("quillwort-tool") + " " + args; }

void makeTree(const std::vector<FixtureFile>& files) {
    for (const FixtureFile& f : files) {
        // Makes each parent folder in turn: root/DATA/a/b creates root, root/DATA and root/DATA/a.
        // The result of mkdir is ignored because files share parents, and an existing folder is no
        // problem.
        for (size_t slash = f.name.find('/'); slash != std::string::npos; slash = f.name.find('/', slash + 1))
            mkdir(f.name.substr(0, slash).c_str(), 0700);
        writeFile(f.name, f.bytes);
    }
}

// Holds each byte value once, including zero and newline, which would expose text handling
// anywhere between packing and extracting.
std::string all256() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += char(i);
    return s;
}

}  // namespace

TEST_F(ArchiveTool, PackListExtractAndVerifyAgree) {
    std::string text = textBytes(20000);
    std::string random = randomBytes(5000, 11);
    makeTree({{"root/DATA/arts/index.art", text},
              {"root/DATA/a/b", "x"},
              {"root/DATA/a.b", std::string(3000, 'z')},
              {"root/DATA/a-b", ""},
              {"root/DATA/all.bin", all256()},
              {"root/DATA/random.bin", random}});
    ASSERT_EQ(symlink("index.art", "root/DATA/arts/link.art"), 0);  // links are not packed

    std::string out;
    ASSERT_EQ(runCommand(tool("pack data.rs root"), &out), 0) << out;
    ASSERT_EQ(runCommand(tool("list data.rs"), &out), 0) << out;
    // The expected packed sizes come from the writer itself, so the listing is checked without
    // fixing compressed lengths in the test.
    size_t packedText = ArchiveWriter::packedBlockSize(bytesOf(text), text.size());
    size_t packedZ = ArchiveWriter::packedBlockSize(bytesOf(std::string(3000, 'z')), 3000);
    // Columns are name, stored size, original size and whether the entry is packed. Entries are
    // sorted by the bytes of the whole path, in which '-' precedes '.' and '.' precedes '/'; going
    // folder by folder could order a-b, a.b and a/b differently. Content that packing would not
    // shrink is stored as it is, with two equal sizes.
    EXPECT_EQ(out, "DATA/a-b\t0\t0\t0\n"
                   "DATA/a.b\t" + std::to_string(packedZ) + "\t3000\t1\n"
                   "DATA/a/b\t1\t1\t0\n"
                   "DATA/all.bin\t256\t256\t0\n"
                   "DATA/arts/index.art\t" + std::to_string(packedText) + "\t20000\t1\n"
                   "DATA/random.bin\t5000\t5000\t0\n");

    struct Case {
        const char* request;
        std::string bytes;
    } cases[] = {{"DATA/arts/index.art", text}, {"data\\ARTS\\index.art", text}, {"DATA/a-b", ""},
                 {"DATA/a/b", "x"},             {"DATA/all.bin", all256()},      {"DATA/random.bin", random}};
    for (const Case& c : cases) {
        // Removes the previous result, so an extraction that writes nothing cannot pass on old
        // bytes.
        unlink("out.bin");
        ASSERT_EQ(runCommand(tool("extract data.rs '" + std::string(c.request) + "' out.bin"), &out), 0) << out;
        EXPECT_TRUE(readFile("out.bin") == c.bytes) << c.request;
    }
    EXPECT_EQ(runCommand(tool("extract data.rs DATA/missing.txt out.bin"), &out), 1);
    EXPECT_NE(out.find("DATA/missing.txt not found"), std::string::npos) << out;
    EXPECT_EQ(runCommand(tool("verify data.rs"), &out), 0) << out;
    EXPECT_EQ(out, "verify: 6 entries of data.rs are sound\n");
}

// A pack that fails part-way, at a file it cannot read, keeps the archive an earlier pack made and
// leaves no half archive beside it. As root, where permissions stop no read, the tool runs as the
// user nobody.
TEST_F(ArchiveTool, AFailedPackKeepsThePreviousArchive) {
    makeTree({{"root/a.txt", "first"}, {"root/b.txt", "second"}});
    ASSERT_EQ(runCommand(tool("pack data.rs root >/dev/null")), 0);
    const std::string before = readFile("data.rs");
    // An empty snapshot would let the final comparison pass even if the archive were missing.
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(chmod("root/b.txt", 0), 0);
    std::string asUser;
    if (getuid() == 0) {
        if (runCommand("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "running as root, where permissions stop no read, and setpriv is missing";
        // The other user must be able to create files here and to read a.txt; otherwise the pack
        // would fail before it reaches b.txt, the file this test is about.
        ASSERT_EQ(chmod(".", 0777), 0);
        ASSERT_EQ(chmod("root", 0755), 0);
        ASSERT_EQ(chmod("root/a.txt", 0644), 0);
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        // Tries the program and a file in the test folder as that user first, so a machine that
        // denies either skips the test and does not fail it.
        if (runCommand(asUser + tool("--version >/dev/null 2>&1")) != 0 || runCommand(asUser + "test -r root/a.txt"))
            GTEST_SKIP() << "running as root, and the user nobody cannot reach the tool or this test's folder";
    }
    std::string out;
    EXPECT_EQ(runCommand(asUser + tool("pack data.rs root"), &out), 1) << out;
    EXPECT_NE(out.find("pack: cannot read"), std::string::npos) << out;
    EXPECT_TRUE(readFile("data.rs") == before);
    std::string listing;
    // The -A option also lists names that start with a dot, so a hidden partial file would be
    // found.
    runCommand("ls -A", &listing);
    EXPECT_EQ(listing.find(".part"), std::string::npos) << listing;
}

TEST_F(ArchiveTool, PackLeavesOutTheFilesTheReaderAndToolWriteAndSaysSo) {
    // Each of these lies at the top of ROOT, where it is left out. The last is reported once, as
    // its folder, not file by file.
    const std::string own[] = {"debug.log", "debug.log.1",  "history.tmp", "setup.cfg",
                               "tmp_3.txt", "search_0.art", "fil_12.txt",  ".quillwort-tmp-4242/tmp_0.png"};
    // These four are packed: 7 + 7 + 7 + 5 = 26 bytes, the total in the summary line.
    // fil_notes.txt shows that the prefix fil_ alone does not exclude a top-level file, while
    // fil_12.txt is left out.
    std::vector<FixtureFile> tree = {{"root/DATA/arts/index.art", "article"},
                                     // deeper down the same names are the magazine's own
                                     {"root/DATA/pix/tmp_water.png", "picture"},
                                     {"root/DATA/configs/setup.cfg", "its own"},
                                     {"root/fil_notes.txt", "notes"}};
    for (const std::string& name : own) tree.push_back({"root/" + name, "run file"});
    makeTree(tree);
    std::string out;
    ASSERT_EQ(runCommand(tool("pack root/data.rs root"), &out), 0) << out;
    ASSERT_EQ(runCommand(tool("pack root/data.rs root"), &out), 0) << out;
    // The second run finds the archive it replaces inside ROOT.
    EXPECT_EQ(out,
              "pack: left out .quillwort-tmp-4242/\n"
              "pack: left out data.rs\n"
              "pack: left out debug.log\n"
              "pack: left out debug.log.1\n"
              "pack: left out fil_12.txt\n"
              "pack: left out history.tmp\n"
              "pack: left out search_0.art\n"
              "pack: left out setup.cfg\n"
              "pack: left out tmp_3.txt\n"
              "pack: 4 files (26 bytes) packed into root/data.rs\n");
    // The status of a pipeline is that of its last command, here cut, so the text comparison is
    // what shows that list worked.
    ASSERT_EQ(runCommand(tool("list root/data.rs") + " | cut -f1", &out), 0) << out;
    EXPECT_EQ(out, "DATA/arts/index.art\nDATA/configs/setup.cfg\nDATA/pix/tmp_water.png\nfil_notes.txt\n");
}

TEST_F(ArchiveTool, RealFilesRoundTrip) {
    std::vector<std::string> sources = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        std::string(QW_SOURCE_DIR) + "/src/resfs/HuffmanDecoder.cpp",
        binPath("quillwort-tool"),
    };
    std::vector<FixtureFile> files;
    for (size_t i = 0; i < sources.size(); ++i) {
        std::string bytes = readFile(sources[i]);
        if (bytes.empty()) continue;  // a font package may be missing; the others still run
        // The number is the position in sources, so a skipped font leaves a gap and does not
        // rename the others.
        files.push_back({"root/DATA/real" + std::to_string(i), bytes});
    }
    // The source file and the tool's own binary are expected on every machine, even when both
    // fonts are missing.
    ASSERT_GE(files.size(), 2u);
    makeTree(files);
    std::string out;
    // The slash after root must not change the stored names; the extractions below still ask for
    // DATA/real0 and so on.
    ASSERT_EQ(runCommand(tool("pack data.rs root/"), &out), 0) << out;
    ASSERT_EQ(runCommand(tool("verify data.rs"), &out), 0) << out;
    for (const FixtureFile& f : files) {
        // Drops the five characters of "root/", which are not part of the name in the archive.
        std::string name = f.name.substr(5);
        ASSERT_EQ(runCommand(tool("extract data.rs " + name + " out.bin"), &out), 0) << out;
        EXPECT_TRUE(readFile("out.bin") == f.bytes) << name;
    }
}

TEST_F(ArchiveTool, OverlongNamesAreRefused) {
    // Two components are needed because common file systems allow at most 255 bytes in a single
    // one. The root/ in front does not count towards the limit.
    std::string folder = "root/" + std::string(200, 'd');
    std::string name = std::string(56, 'f');  // 200 + 1 + 56 = 257 characters
    makeTree({{folder + "/" + name, "x"}});
    std::string out;
    EXPECT_EQ(runCommand(tool("pack data.rs root"), &out), 1);
    EXPECT_NE(out.find("name longer than 256 characters"), std::string::npos) << out;
    EXPECT_FALSE(fileExists("data.rs"));
    // The overlong file has to go first, or the second pack would be refused for it again.
    unlink((folder + "/" + name).c_str());
    // One character less gives 200 + 1 + 55 = 256, the longest name accepted.
    makeTree({{folder + "/" + name.substr(1), "x"}});
    EXPECT_EQ(runCommand(tool("pack data.rs root"), &out), 0) << out;
}

TEST_F(ArchiveTool, BrokenArchivesGiveTheReadersMessage) {
    std::string block = packedBlock(textBytes(4000));
    // The block decodes to 4000 bytes but the entry claims 4001, which comes to light only when
    // the entry is decoded. The wrong magic in the other archive already stops the entries from
    // being listed.
    writeFile("bad-size.rs", archiveOf({{"DATA/good", "good"}}) + rawEntry("DATA/bad", block, 4001, 1));
    writeFile("bad-magic.rs", archiveOf({{"DATA/good", "good"}}) + rawEntry("DATA/bad", "x", 1, 0, 0x667));
    std::string out;
    EXPECT_EQ(runCommand(tool("verify bad-size.rs"), &out), 1);
    EXPECT_NE(out.find("DATA/bad"), std::string::npos) << out;
    EXPECT_NE(out.find("HUFF broken !\n"), std::string::npos) << out;
    EXPECT_EQ(runCommand(tool("extract bad-size.rs DATA/bad out.bin"), &out), 1);
    EXPECT_EQ(out, "HUFF broken !\n");
    // A failed extraction must not leave an output file that could be taken for a result.
    EXPECT_FALSE(fileExists("out.bin"));
    // The third command asks for the intact entry and is refused all the same, because one bad
    // header makes the whole archive unreadable.
    for (const char* command : {"list bad-magic.rs", "verify bad-magic.rs", "extract bad-magic.rs DATA/good o"}) {
        EXPECT_EQ(runCommand(tool(command), &out), 1) << command;
        EXPECT_EQ(out, "Broken resource file !\n") << command;
    }
    EXPECT_EQ(runCommand(tool("list missing.rs"), &out), 1);
    EXPECT_EQ(out, "Cannot open resource file !\n");
    EXPECT_EQ(runCommand(tool("pack only-one-argument"), &out), 2);
    EXPECT_NE(out.find("usage: quillwort-tool pack OUT.rs ROOT"), std::string::npos) << out;
}
