// Runs of the reader killed with SIGKILL, which run no clean-up at all, and the start after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readerRun.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"

namespace {

// Shell words that kill the reader (the shell's pid, which it becomes by exec) once a temporary
// file is in its folder `where`; a run that gets there first is killed after about 20 s anyway.
std::string killOnceExtracted(const std::string& where) {
    std::string folder = where + TEMPORARY_FOLDER_PREFIX + "$$";
    return "( i=0; while [ $i -lt 2000 ] && ! ls " + folder +
           "/tmp_* >/dev/null 2>&1; do sleep 0.01; i=$((i+1)); done; kill -9 $$ ) >/dev/null 2>&1 & ";
}

const std::string LONG_RUN = acceptForm() + "clock 1\nwait 1000000000\n";

}  // namespace

// Three kills in a row, the second with its folder here taken so that it works in TMPDIR; then a
// normal start works, and removes what the killed runs left, and nothing else.
TEST(KilledRuns, ThreeKillsInARowThenANormalStartThatClearsWhatTheyLeft) {
    TestDir dir;
    writeFixtureMagazine();
    prepareRunFolder();
    packFixtureMagazine();
    writeFile("tmp_0.ttf", "someone else's");
    writeFile("tmpdir/tmp_0.ttf", "someone else's");
    struct Kill {
        const char* what;
        std::string shell;
    } kills[] = {
        {"first kill", killOnceExtracted("") + "exec"},
        {"second kill, its folder here taken by a file",
         std::string("touch ") + TEMPORARY_FOLDER_PREFIX + "$$; " + killOnceExtracted("tmpdir/") + "exec"},
        {"third kill", killOnceExtracted("") + "exec"},
    };
    std::vector<std::string> leftBefore;
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.what);
        RunOptions options;
        options.shell = k.shell;
        options.leakCheck = false;
        RunResult result = runProgram(LONG_RUN, options);
        EXPECT_EQ(result.status, -1) << result.output;  // ended by the signal
        EXPECT_EQ(logMessages().back().find("App finished normaly !"), std::string::npos);
        // This run left its folder and files; each start removed what the run before it left.
        std::vector<std::string> left = leftTemporaryFiles();
        EXPECT_GE(left.size(), 2u + 2u);
        for (const std::string& path : leftBefore) {
            if (path.find(TEMPORARY_FOLDER_PREFIX) == std::string::npos) continue;
            EXPECT_EQ(std::find(left.begin(), left.end(), path), left.end()) << path;
        }
        leftBefore = left;
    }

    RunResult result = runProgram(acceptForm() +
                                  "key down escape\nframe\nkey up escape\nframe\nframe\n"
                                  "key down escape\nframe\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(logMessages().back(), "App finished normaly !");
    EXPECT_EQ(leftTemporaryFiles(), (std::vector<std::string>{"./tmp_0.ttf", "tmpdir/tmp_0.ttf"}));
    EXPECT_EQ(readFile("tmp_0.ttf"), "someone else's");
    EXPECT_EQ(readFile("tmpdir/tmp_0.ttf"), "someone else's");
    // The file that took the second run's folder name is not the reader's: it stays.
    int foreign = 0;
    for (const std::string& name : listDir())
        if (name.rfind(TEMPORARY_FOLDER_PREFIX, 0) == 0) ++foreign;
    EXPECT_EQ(foreign, 1);
}
