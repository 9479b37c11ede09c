// Files the reader replaces (settings, links history, text exports) on a full disk: the previous
// version stays whole, no half or empty file appears, and the failure is logged.
#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include "articleFixture.h"
#include "input/SetupSettings.h"
#include "resfs/ReplacingFile.h"

namespace {

class FullDiskTest : public ArticleTest {
public:
    using ArticleTest::load;
};

// Streams whose writes fail for lack of space, as /dev/full does.
FILE* fullDiskStream(int fd) {
    close(fd);
    return std::fopen("/dev/full", "wb");
}

TEST_F(FullDiskTest, AFailedWriteKeepsThePreviousFileAndSaysSo) {
    struct Case {
        const char* what;
        const char* file;
        const char* before;  // null: no such file beforehand
        std::function<void(FullDiskTest&)> write;
        const char* afterNormalWrite;  // the bytes of the same write with space to spare
    };
    const Case cases[] = {
        {"settings", "setup.cfg", "old settings", [](FullDiskTest&) { EXPECT_TRUE(writeSetupFile().ok()); }, nullptr},
        {"links history", "history.tmp", "ART:a\n",
         [](FullDiskTest& t) {
             auto a = t.load("<#LINK:ART:b#>b<#ENDL#>\n");
             a->registerUsedLink("ART:b");
         },
         "ART:a\nART:b\n"},
        {"text export", "fil_0.txt", nullptr,
         [](FullDiskTest& t) {
             auto a = t.load("<#LINK:ART:b#>plain text<#ENDL#>\n");
             int counter = 0;
             EXPECT_TRUE(a->saveAsText(counter).ok());
         },
         "plain text\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(c.file);
        std::remove("history.tmp");
        if (c.before) writeFile(c.file, c.before);

        setReplacingFileStreamHook(fullDiskStream);
        c.write(*this);
        setReplacingFileStreamHook({});
        if (c.before) {
            EXPECT_EQ(readFile(c.file), c.before);
        } else {
            EXPECT_FALSE(fileExists(c.file));
        }
        for (const std::string& name : listDir()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        EXPECT_TRUE(logContains(std::string("WARNING: Cannot write [") + c.file + "] [error=28]"));

        c.write(*this);
        if (c.afterNormalWrite) {
            EXPECT_EQ(readFile(c.file), c.afterNormalWrite);
        } else {
            EXPECT_EQ(readFile(c.file).size(), size_t(SETUP_FILE_BYTES));
        }
        for (const std::string& name : listDir()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
}

}  // namespace
