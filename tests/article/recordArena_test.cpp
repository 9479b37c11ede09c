// The record arena: records start zero-filled and 16-byte aligned, also in blocks a previous
// arena gave back, which are kept for reuse up to a limit and freed at shut-down.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "article/RecordArena.h"
#include "base/debug.h"

TEST(RecordArena, ReusedBlocksStartZeroFilledAndAreFreedAtShutDown) {
    RecordArena::releaseSpares();
    const int before = debugLiveBlocks();
    {
        RecordArena first;
        for (int i = 0; i < 3000; i++) std::memset(first.allocate(100), 0xAB, 100);  // several blocks
        first.allocate(200000);  // larger than a block: never kept
    }
    const int kept = debugLiveBlocks() - before;
    EXPECT_GT(kept, 2);  // the full-size blocks stay for the next article
    {
        RecordArena second;
        for (int i = 0; i < 3000; i++) {
            auto* record = static_cast<unsigned char*>(second.allocate(100));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(record) % 16, 0u);
            for (int k = 0; k < 100; k++) ASSERT_EQ(record[k], 0) << "record " << i << " byte " << k;
        }
        EXPECT_EQ(debugLiveBlocks() - before, kept);  // nothing new was allocated
    }
    RecordArena::releaseSpares();
    EXPECT_EQ(debugLiveBlocks(), before);
}

TEST(RecordArena, KeepsNoMoreThanItsLimit) {
    RecordArena::releaseSpares();
    const int before = debugLiveBlocks();
    {
        RecordArena big;
        for (size_t total = 0; total < 2 * RecordArena::MAX_SPARE_BYTES; total += 1000) big.allocate(1000);
    }
    EXPECT_LE(static_cast<size_t>(debugLiveBlocks() - before) * 64 * 1024, RecordArena::MAX_SPARE_BYTES);
    RecordArena::releaseSpares();
    EXPECT_EQ(debugLiveBlocks(), before);
}
