/*
 * Checks that the count of live blocks leaves out those allocated inside an UncountedNews scope
 * and that aligned blocks are counted and placed properly. What matters is where a block was
 * allocated, not where it is deleted.
 */
#include <cstdint>

#include "base/newCount.h"
#include "support/TestDir.h"

TEST(NewCount, BlocksOfTheMediaLayerStayOutOfTheCountUntilTheirDelete) {
    int before = liveNewCount();
    int* ours = new int(1);
    int* theirs;
    {
        UncountedNews mediaLayer;
        theirs = new int(2);
        delete ours;  // deleted inside, allocated outside: still ours
    }
    EXPECT_EQ(liveNewCount(), before);
    // This block never entered the count, so deleting it outside the scope must not bring the
    // count to before - 1.
    delete theirs;
    EXPECT_EQ(liveNewCount(), before);
}

TEST(NewCount, AlignedBlocksKeepTheirAlignmentAndCount) {
    struct alignas(256) Wide {
        char c[300];
    };
    int before = liveNewCount();
    Wide* w = new Wide;
    char* bytes = new char[1];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 256, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 16, 0u);
    EXPECT_EQ(liveNewCount(), before + 2);
    delete w;
    delete[] bytes;
    EXPECT_EQ(liveNewCount(), before);
}
