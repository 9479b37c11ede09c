/*
 * These tests pin down the debugging base: the log file, errors that carry their own position, the
 * fatal stop, and the counting of debug blocks and of new. Errors are followed from the place that
 * makes them through callers that hand them on, with an observer watching each creation. Tests
 * that read debug.log use the temporary folder fixture, so a line found there comes from the
 * running test.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/debug.h"
#include "base/newCount.h"
#include "support/TestDir.h"

using DebugServices = InTempDir;

TEST_F(DebugServices, LogLinesCarryTheSourcePositionAndStayOnOneLine) {
    KW_LOG("LOG: Adding: [%s] [%i]", "DATA/x", 3);
    // The leading newline is dropped: the two spaces expected after "12:" are the log's separator
    // and the message's own space.
    kwLogAt("src/a.cpp", 12, "\n SetupFile fucked !");
    std::string log = readFile("debug.log");
    EXPECT_NE(log.find("tests/shell/debug_test.cpp:"), std::string::npos);
    EXPECT_NE(log.find("src/a.cpp:12:  SetupFile fucked !\n"), std::string::npos);
    EXPECT_TRUE(logContains("LOG: Adding: [DATA/x] [3]"));
}

TEST_F(DebugServices, FatalErrorLogsPrintsAndExitsWithOne) {
    // EXPECT_EXIT runs the statement in a child process and matches its stderr. The log is a file,
    // so the parent can still check what the child wrote.
    EXPECT_EXIT(fatalStop(KW_ERROR("Broken resource file !")), ::testing::ExitedWithCode(1), "Broken resource file !");
    EXPECT_TRUE(logContains("Broken resource file !"));
}

// The fatal stop of an error made elsewhere names the error's own position, not the caller's.
TEST_F(DebugServices, FatalStopLogsAtTheErrorsPositionPrintsAndExitsWithOne) {
    Error error = makeError("src/panel/panelFile.cpp", 77, "Cannot open %s !", "panel file");
    EXPECT_EXIT(fatalStop(error), ::testing::ExitedWithCode(1), "src/panel/panelFile.cpp:77: Cannot open panel file !");
    EXPECT_NE(readFile("debug.log").find("src/panel/panelFile.cpp:77: Cannot open panel file !\n"), std::string::npos);
    EXPECT_EXIT(orFatal(Status(error)), ::testing::ExitedWithCode(1), "panelFile.cpp:77: Cannot open panel file !");
}

namespace {

// The offset must reach the line in halve that makes the error. Adding or removing a line between
// here and that return breaks the position check below.
const int ODD_LINE = __LINE__ + 3;
// Half of an even number; an odd one is an error.
Expected<int> halve(int n) {
    if (n % 2) return KW_ERROR("Odd number %i !", n);
    return n / 2;
}

// A quarter through two halvings; the first error is handed on and nothing after it runs.
Status quarter(int n, int& out, int& steps) {
    // For 6 the first halving gives 3 and steps becomes 1; halving 3 then fails, so KW_TRY returns
    // before the second step and before out is written.
    Expected<int> half = halve(n);
    if (!half.ok()) return half.takeError();
    ++steps;
    KW_TRY(halve(*half));
    ++steps;
    out = *half / 2;
    return {};
}

}  // namespace

TEST(Errors, TheFirstErrorTravelsUpWithItsMessageAndPositionAndStopsTheWork) {
    struct Case {
        const char* what;
        int n;
        const char* message;  // null: success
        int steps;
        int out;
    } cases[] = {
        {"both halvings succeed", 8, nullptr, 2, 2},
        {"the first fails", 5, "Odd number 5 !", 0, -1},
        {"the second fails", 6, "Odd number 3 !", 1, -1},
    };
    std::vector<std::string> observed;
    setErrorObserver([&](const Error& e) { observed.push_back(e.message); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observed.clear();
        // No successful case yields -1, so it shows that a failed call left out untouched.
        int out = -1;
        int steps = 0;
        Status status = quarter(c.n, out, steps);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(out, c.out);
        if (!c.message) {
            EXPECT_TRUE(status.ok());
            EXPECT_TRUE(observed.empty());
            continue;
        }
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().message, c.message);
        EXPECT_EQ(status.error().line, ODD_LINE);
        EXPECT_NE(std::string(status.error().file).find("debug_test.cpp"), std::string::npos);
        EXPECT_EQ(observed, std::vector<std::string>{c.message});  // seen once, when it was made
    }
    // The observer holds a reference to the local vector, so it must be removed before that vector
    // is gone.
    setErrorObserver(nullptr);
}

TEST(Errors, OrFatalHandsOnAMoveOnlyValue) {
    Expected<std::unique_ptr<int>> made(std::make_unique<int>(7));
    std::unique_ptr<int> value = orFatal(std::move(made));
    EXPECT_EQ(*value, 7);
    Expected<int> failed = KW_ERROR("Read error !");
    Status status = std::move(failed).status();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "Read error !");
}

TEST_F(DebugServices, DebugBlocksAreZeroFilledAlignedAndAccounted) {
    int before = debugLiveBlocks();
    auto* p = static_cast<unsigned char*>(KW_MALLOC(1000));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(debugLiveBlocks(), before + 1);
    // The report runs while the block is still live, so it is listed as a leak; it does not
    // release it, and KW_FREE below still brings the count back.
    FinalAllocRaport();
    EXPECT_NE(readFile("debug.log").find("LEAK: debug block of 1000 bytes"), std::string::npos);
    KW_FREE(p);
    EXPECT_EQ(debugLiveBlocks(), before);
}

TEST(FileNames, CompareIgnoresCaseAndSeparatorKind) {
    EXPECT_EQ(fnamecmp("DATA/fonts/Arial.TTF", "data\\fonts\\arial.ttf"), 0);
    EXPECT_NE(fnamecmp("DATA/fonts/arial.ttf", "DATA/fonts/arial.tt"), 0);
    EXPECT_NE(fnamecmp("a", "b"), 0);
}

TEST(NewCount, EveryFormOfNewAndDeleteIsCounted) {
    int before = liveNewCount();
    int* one = new int(5);
    int* many = new int[10];
    // An alignment of 64 is above what plain new guarantees, so this type goes through the aligned
    // forms of new and delete.
    struct alignas(64) Wide {
        char c[64];
    };
    Wide* wide = new Wide;
    EXPECT_EQ(liveNewCount(), before + 3);
    delete one;
    delete[] many;
    delete wide;
    EXPECT_EQ(liveNewCount(), before);
}
