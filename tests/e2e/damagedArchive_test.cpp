// A packed magazine whose archive was cut short or is no file: the reader still stops where the
// first missing entry is asked for, but its log first says that the archive ended early, and
// the checker prints the same line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "readerRun.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace {

void cutArchive(size_t (*keep)(size_t size)) {
    std::string archive = readFile("data.rs");
    writeFile("data.rs", archive.substr(0, keep(archive.size())));
}

}  // namespace

TEST(DamagedArchive, TheLogSaysWhyBeforeTheFatalMessage) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string warning;  // its start, up to the parts that depend on the fixture's sizes
    } cases[] = {
        {"cut in half", [] { cutArchive([](size_t size) { return size / 2; }); },
         "WARNING: Archive [data.rs] ends inside the "},
        {"cut to 100 bytes", [] { cutArchive([](size_t) { return size_t(100); }); },
         "WARNING: Archive [data.rs] ends inside the header of entry 1 at offset 0; the directory stops there"},
        {"a folder",
         [] {
             ASSERT_EQ(unlink("data.rs"), 0);
             ASSERT_EQ(mkdir("data.rs", 0700), 0);
         },
         "WARNING: Archive [data.rs] cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        writeFixtureMagazine();
        prepareRunFolder();
        packFixtureMagazine();
        c.damage();
        RunOptions options;
        options.leakCheck = false;
        RunResult result = runProgram(acceptForm() + "frame\n", options);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_EQ(sanitizerReport(result.output), "");
        std::vector<std::string> log = logMessages();
        auto warning = std::find_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("WARNING: Archive [data.rs] ", 0) == 0;
        });
        ASSERT_NE(warning, log.end()) << result.output;
        EXPECT_EQ(warning->rfind(c.warning, 0), 0u) << *warning;
        EXPECT_LT(warning - log.begin(), std::ptrdiff_t(log.size()) - 1) << "the fatal message comes after it";
        EXPECT_EQ(log.back(), "Cannot load [DATA/panels/cursor.png] !");
        EXPECT_NE(result.output.find(log.back()), std::string::npos) << result.output;

        std::string out;
        runCommand(binPath("quillwort-tool") + " verify data.rs 2>&1", &out);  // its status is the entries' own
        EXPECT_NE(out.find(*warning + "\n"), std::string::npos) << out;
    }
}
