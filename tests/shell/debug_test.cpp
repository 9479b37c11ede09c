/*
 * Checks logging, the fatal exit, the debug heap, file name comparison and the counter behind new
 * and delete. The DebugServices tests work in a temporary folder and read debug.log back from it.
 * The allocation tests compare with a count taken at their start, because other blocks may be live
 * already.
 */
#include <cstring>

#include "base/debug.h"
#include "base/newCount.h"
#include "support/TestDir.h"

using DebugServices = InTempDir;

TEST_F(DebugServices, LogLinesCarryTheSourcePositionAndStayOnOneLine) {
    KW_LOG("LOG: Adding: [%s] [%i]", "DATA/x", 3);
    // The message begins with a newline, yet the entry must keep position and text on one line and
    // end in a single newline.
    kwLogAt("src/a.cpp", 12, "\n SetupFile fucked !");
    std::string log = readFile("debug.log");
    EXPECT_NE(log.find("tests/shell/debug_test.cpp:"), std::string::npos);
    EXPECT_NE(log.find("src/a.cpp:12:  SetupFile fucked !\n"), std::string::npos);
    EXPECT_TRUE(logContains("LOG: Adding: [DATA/x] [3]"));
}

TEST_F(DebugServices, FatalErrorLogsPrintsAndExitsWithOne) {
    // The statement runs in a child process, and the log it leaves on disk is what the parent
    // checks next.
    EXPECT_EXIT(KW_FATAL("Broken resource file !"), ::testing::ExitedWithCode(1), "Broken resource file !");
    EXPECT_TRUE(logContains("Broken resource file !"));
}

TEST_F(DebugServices, DebugBlocksAreZeroFilledAlignedAndAccounted) {
    int before = debugLiveBlocks();
    auto* p = static_cast<unsigned char*>(KW_MALLOC(1000));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(debugLiveBlocks(), before + 1);
    // The report has to come before KW_FREE: the block is listed as a leak because it is still
    // live.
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
    // Alignment above the default sends this type through the aligned forms of new and delete.
    struct alignas(64) Wide { char c[64]; };
    Wide* wide = new Wide;
    EXPECT_EQ(liveNewCount(), before + 3);
    delete one;
    delete[] many;
    delete wide;
    EXPECT_EQ(liveNewCount(), before);
}
