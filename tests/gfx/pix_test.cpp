// Pictures in memory: allocation, the three blits, the clears, lines and the block copies.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/debug.h"
#include "gfx/gfx.h"
#include "input/SetupSettings.h"
#include "support/TestDir.h"

namespace {

// Gives each picture test the temporary-directory fixture and puts the shared setup back
// afterwards. The tests build small pictures with patterned or filled, run one drawing call and
// read pixels back through at. The copy strategy is chosen by switches in the global theSetup, so
// a test that changes them would otherwise steer the blits of the tests after it.
class Pictures : public InTempDir {
protected:
    // GoogleTest runs this even when a fatal ASSERT ends the test early, so switches changed
    // inside a loop are still reset.
    void TearDown() override { setSetupDefaults(theSetup); }
};

// A picture whose pixel at (x, y) tells where it came from.
Pix patterned(int w, int h) {
    // Pixel (3, 2) becomes 0x00100302. The constant bit keeps (0, 0) from being zero, and x and y
    // stay separate as long as y is below 256. The caller frees the picture.
    Pix p;
    createPix(p, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels[y * w + x] = 0x00100000u | uint32_t(x << 8) | uint32_t(y);
    return p;
}

// The caller owns the result and must free it with freePix.
Pix filled(int w, int h, uint32_t value) {
    Pix p;
    createPix(p, w, h);
    for (int i = 0; i < w * h; ++i) p.pixels[i] = value;
    return p;
}

// Rows lie back to back, width pixels apart. Nothing checks the range, so x and y must be inside
// the picture.
uint32_t at(const Pix& p, int x, int y) { return p.pixels[y * p.width + x]; }

}  // namespace

TEST_F(Pictures, CreateAlignsAccountsAndFreeZeroes) {
    // Blocks are counted relative to this value, so whatever is already allocated does not matter.
    int before = debugLiveBlocks();
    Pix p;
    createPix(p, 3, 5);
    // pixels is raw rounded up to a 16-byte boundary, so it lies 0 to 15 bytes into the block. raw
    // remains the start of the allocation.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.pixels) % 16, 0u);
    EXPECT_GE(reinterpret_cast<char*>(p.pixels), static_cast<char*>(p.raw));
    EXPECT_LT(reinterpret_cast<char*>(p.pixels), static_cast<char*>(p.raw) + 16);
    EXPECT_EQ(debugLiveBlocks(), before + 1);
    FinalAllocRaport();  // the block is accounted to the pictures' header
    EXPECT_NE(readFile("debug.log").find("include/gfx:"), std::string::npos);
    Pix8 m;
    createPix8(m, 7, 2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m.pixels) % 16, 0u);
    freePix(p);
    freePix(p);  // harmless: the record is zeroed
    freePix8(m);
    EXPECT_EQ(p.raw, nullptr);
    EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(p.width, 0);
    EXPECT_EQ(m.height, 0);
    EXPECT_EQ(debugLiveBlocks(), before);
}

TEST_F(Pictures, EmptyOrUnaddressableSizesAreFatal) {
    Pix p;
    Pix8 m;
    // Each call runs in a child process that must exit with code 1, so p and m stay empty here and
    // need no freeing.
    EXPECT_EXIT(createPix(p, 0, 10), ::testing::ExitedWithCode(1), "Internal error !");
    EXPECT_EXIT(createPix(p, 10, -1), ::testing::ExitedWithCode(1), "Internal error !");
    EXPECT_EXIT(createPix8(m, 5, 0), ::testing::ExitedWithCode(1), "Internal error !");
    // 65535 x 65535 is 4294836225 pixels, already past INT_MAX before the four bytes per pixel are
    // counted.
    EXPECT_EXIT(createPix(p, 65535, 65535), ::testing::ExitedWithCode(1), "Internal error !");
}

TEST_F(Pictures, OpaqueBlitClipsAtEveryEdge) {
    struct Case {
        int x, y;
        int firstCol, lastCol, firstRow, lastRow;  // destination area written (lastCol < firstCol: none)
        // The source pixel that lands on (firstCol, firstRow).
        int srcCol0, srcRow0;
    };
    // The source is 100 x 50. At (-30, -10) its columns 30 to 99 land on 0 to 69 and its rows 10
    // to 49 on 0 to 39. The last four placements lie just outside one edge each, where an
    // off-by-one in the clipping would draw a row or column.
    const Case cases[] = {
        {-30, -10, 0, 69, 0, 39, 30, 10},      // the top-left corner cut off
        {600, 450, 600, 639, 450, 479, 0, 0},  // the bottom-right corner cut off
        {0, 0, 0, 99, 0, 49, 0, 0},            // fast path
        {5, -49, 5, 104, 0, 0, 0, 49},         // only the last source row lands
        {640, 0, 0, -1, 0, -1, 0, 0},          // x = DW
        {0, 480, 0, -1, 0, -1, 0, 0},          // y = DH
        {-100, 0, 0, -1, 0, -1, 0, 0},         // x = -W
        {0, -50, 0, -1, 0, -1, 0, 0},          // y = -H
    };
    Pix src = patterned(100, 50);
    for (const Case& c : cases) {
        // Patterned pixels have a zero top byte, so none can be mistaken for this background.
        Pix dst = filled(640, 480, 0xdeadbeef);
        blit(src, c.x, c.y, dst, BLIT_OPAQUE, 0.0f);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // With lastCol at -1 no pixel counts as inside, so the whole destination must keep
                // its background.
                bool inside = x >= c.firstCol && x <= c.lastCol && y >= c.firstRow && y <= c.lastRow;
                uint32_t want = inside ? at(src, c.srcCol0 + x - c.firstCol, c.srcRow0 + y - c.firstRow) : 0xdeadbeef;
                ASSERT_EQ(at(dst, x, y), want) << "placement " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        freePix(dst);
    }
    freePix(src);
}

TEST_F(Pictures, EveryCopyStrategyGivesTheSamePicture) {
    // Each pair is useSimd, then useMmx.
    const int settings[][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    Pix src = patterned(37, 23);
    Pix whole = patterned(64, 48);
    for (auto [simd, mmx] : settings) {
        theSetup.useSimd = simd;
        theSetup.useMmx = mmx;
        Pix dst = filled(64, 48, 7);
        // Source rows 2 to 22 land on rows 0 to 20, and columns on 3 to 39. A row is 148 bytes,
        // which is not a multiple of 16, so a copy in wide steps has a remainder to handle.
        blit(src, 3, -2, dst, BLIT_OPAQUE, 0.0f);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x) ASSERT_EQ(at(dst, x + 3, y), at(src, x, y + 2));
        // The pixels just left of, right of and below the copied area show whether a wide store
        // ran past a row.
        EXPECT_EQ(at(dst, 2, 0), 7u);
        EXPECT_EQ(at(dst, 40, 0), 7u);
        EXPECT_EQ(at(dst, 3, 21), 7u);
        blit(whole, 0, 0, dst, BLIT_OPAQUE, 0.0f);  // one block for the whole picture
        EXPECT_EQ(std::memcmp(dst.pixels, whole.pixels, 64 * 48 * 4), 0);
        freePix(dst);
    }
    freePix(src);
    freePix(whole);
}

TEST_F(Pictures, BlockCopiesAreByteIdenticalAtAnyLengthAndAlignment) {
    // The furthest copy ends at byte 16 + 511 = 527 of dst and 3 + 511 = 514 of src, which leaves
    // guard bytes behind it.
    std::vector<uint8_t> src(600), dst(640);
    // 31 is odd, so the values repeat only every 256 bytes and a copy shifted by a few bytes
    // cannot match.
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 31 + 7);
    for (void (*copy)(const void*, void*, int) : {simdCopy, blockCopy64}) {
        for (int srcOff = 0; srcOff < 4; ++srcOff)
            for (int dstOff = 0; dstOff < 17; ++dstOff)
                for (int n : {0, 1, 15, 31, 32, 33, 63, 64, 65, 100, 129, 511}) {
                    // The refill wipes the previous copy; otherwise its bytes could hide a store
                    // outside the new range.
                    std::fill(dst.begin(), dst.end(), 0xee);
                    copy(src.data() + srcOff, dst.data() + dstOff, n);
                    ASSERT_EQ(std::memcmp(dst.data() + dstOff, src.data() + srcOff, n), 0) << n;
                    for (int i = 0; i < dstOff; ++i) ASSERT_EQ(dst[i], 0xee);
                    for (size_t i = dstOff + n; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xee) << n;
                }
        copy(src.data(), dst.data(), -5);  // nothing for a negative count
    }
}

// Blocks of several megabytes take the streaming stores; their head, lines and tail must still
// land exactly, whatever the alignment.
TEST_F(Pictures, StreamingCopyOfLargeBlocksIsByteIdentical) {
    // The extra 77 bytes are 64 + 13, so the length is not a whole number of 64-byte lines.
    const int big = (4 << 20) + 77;
    std::vector<uint8_t> src(big + 64), dst(big + 128);
    // The first term alone repeats every 256 bytes. The second changes every 512, so a line taken
    // from a nearby wrong place shows up; the whole pattern repeats only after 128 KiB.
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 131 + (i >> 9));
    for (int dstOff : {0, 1, 16, 33, 63}) {
        std::fill(dst.begin(), dst.end(), 0xee);
        // Source offset 3 keeps the source unaligned whatever the destination offset is.
        simdCopy(src.data() + 3, dst.data() + dstOff, big);
        ASSERT_EQ(std::memcmp(dst.data() + dstOff, src.data() + 3, big), 0) << dstOff;
        for (int i = 0; i < dstOff; ++i) ASSERT_EQ(dst[i], 0xee);
        for (size_t i = size_t(dstOff) + big; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xee);
    }
}

TEST_F(Pictures, KeyedBlitSkipsOnlyTheColourKey) {
    Pix dst = filled(4, 1, 0x00ff0000);
    Pix allKey = filled(4, 1, COLOUR_KEY);
    blit(allKey, 0, 0, dst, BLIT_KEYED, 0.0f);
    EXPECT_EQ(at(dst, 0, 0), 0x00ff0000u);
    // The zeros at both ends must let the destination show through, which ties the key to the
    // value 0.
    Pix mixed = filled(4, 1, 0);
    mixed.pixels[1] = 1;            // the darkest JPEG black is not the key
    mixed.pixels[2] = 0xff000000u;  // nor is a pixel with only its top byte set
    blit(mixed, 0, 0, dst, BLIT_KEYED, 0.0f);
    EXPECT_EQ(at(dst, 0, 0), 0x00ff0000u);
    EXPECT_EQ(at(dst, 1, 0), 1u);
    EXPECT_EQ(at(dst, 2, 0), 0xff000000u);
    EXPECT_EQ(at(dst, 3, 0), 0x00ff0000u);
    for (Pix* p : {&dst, &allKey, &mixed}) freePix(*p);
}

TEST_F(Pictures, BlendFollowsTheTruncatedTables) {
    struct Case {
        uint32_t dst, src;
        float alpha;
        uint32_t want;
    };
    // Both products are truncated before they are added: at 0.25, 200 over which 100 is drawn
    // gives 150 + 25 = 175, or 0xaf. NAN needs its own row because every ordered comparison with
    // it is false, so a plain test for alpha <= 0 would let it through.
    const Case cases[] = {
        {0x000000, 0xffffff, 0.5f, 0x7f7f7f},     // white over black: 0 + trunc(127.5)
        {0xffffff, 0x000000, 0.5f, 0x7f7f7f},     // black over white: trunc(127.5) + 0
        {0xff000000u, 0x000000, 0.5f, 0x000000},  // the top byte becomes 0
        {0x123456, 0xabcdef, 0.0f, 0x123456},     // alpha 0: nothing drawn
        {0x123456, 0xabcdef, -1.0f, 0x123456},
        {0x123456, 0xabcdef, NAN, 0x123456},       // no alpha at all: nothing drawn
        {0x123456, 0xffabcdef, 1.0f, 0xffabcdef},  // alpha 1: opaque, top byte copied
        {0x123456, 0xffabcdef, 2.5f, 0xffabcdef},
        {0x102030, 0x000000, 0.0f, 0x102030},
        {0xc8c8c8, 0x646464, 0.25f, 0xafafaf},  // trunc(200 * 0.75) + trunc(100 * 0.25)
    };
    for (const Case& c : cases) {
        Pix dst = filled(1, 1, c.dst), src = filled(1, 1, c.src);
        blit(src, 0, 0, dst, BLIT_BLEND, c.alpha);
        EXPECT_EQ(at(dst, 0, 0), c.want) << "alpha " << c.alpha;
        freePix(dst);
        freePix(src);
    }
    // The tables are shared and keep the last alpha used: 255 * 0.25 = 63.75 gives 63 and 255 *
    // 0.75 = 191.25 gives 191. The 0.25 case must therefore stay last in the list.
    EXPECT_EQ(alphaTable[255], 63);  // the tables of the last blending call (0.25)
    EXPECT_EQ(inverseTable[255], 191);
}

TEST_F(Pictures, UnknownTypesAreLoggedAndIgnored) {
    Pix dst = filled(2, 2, 5), src = filled(2, 2, 9);
    // 4 and 2 name no supported type. Both calls must leave a log line and change no pixel.
    blit(src, 0, 0, dst, BlitType(4), 0.5f);
    clearRect(0, 0, 0, 2, 2, dst, ClearType(2), 0.5f);
    EXPECT_TRUE(logContains("Unsupported blit type [4]"));
    EXPECT_TRUE(logContains("Unsupported clear type [2]"));
    EXPECT_EQ(at(dst, 1, 1), 5u);
    Pix none;  // no picture as a source
    blit(none, 0, 0, dst, BLIT_OPAQUE, 0.0f);
    EXPECT_EQ(at(dst, 0, 0), 5u);
    freePix(dst);
    freePix(src);
}

TEST_F(Pictures, ClearFillsWithTheLowByteAndBlendsTowardsTheColour) {
    Pix dst = filled(10, 10, 0x00c8c8c8);
    // Only the low byte 0x12 counts, repeated in all four bytes. The rectangle covers columns -3
    // to 1 and rows 8 to 12, so only columns 0 and 1 of rows 8 and 9 are on the picture.
    clearRect(0xabcd12, -3, 8, 5, 5, dst, CLEAR_SOLID, 0.0f);
    EXPECT_EQ(at(dst, 0, 8), 0x12121212u);
    EXPECT_EQ(at(dst, 1, 9), 0x12121212u);
    EXPECT_EQ(at(dst, 2, 9), 0x00c8c8c8u);
    EXPECT_EQ(at(dst, 0, 7), 0x00c8c8c8u);
    clearRect(0, 5, 0, 2, 1, dst, CLEAR_BLEND, 0.25f);  // darkens to 3/4: trunc(200 * 0.75)
    EXPECT_EQ(at(dst, 5, 0), 0x00969696u);
    EXPECT_EQ(at(dst, 7, 0), 0x00c8c8c8u);
    // The top byte also becomes 0x55, which tells the solid fill from a blend of the colour
    // channels.
    clearRect(0x55, 0, 0, 1, 1, dst, CLEAR_BLEND, 1.0f);  // alpha 1 is the solid fill
    EXPECT_EQ(at(dst, 0, 0), 0x55555555u);
    clearRect(0, 0, 0, 0, 5, dst, CLEAR_SOLID, 0.0f);  // an empty rectangle
    clearRect(0, 0, 0, 5, 5, dst, CLEAR_BLEND, 0.0f);
    EXPECT_EQ(at(dst, 1, 1), 0x00c8c8c8u);
    freePix(dst);
}

TEST_F(Pictures, LinesFollowBresenhamFromTheLeftEnd) {
    struct Case {
        // drawLine takes both x values first and then both y values, not point by point.
        int x0, x1, y0, y1;
        std::vector<std::pair<int, int>> plotted;
    };
    // Second case: the ends are swapped so that x grows, with dx = 10, dy = 3 and an error
    // starting at 5. Each step takes 3 off; after column 1 it is -1, so 10 is added and y drops
    // from 3 to 2. The same happens after columns 5 and 8.
    const Case cases[] = {
        {5, 5, 5, 5, {{5, 5}}},
        // Drawn from (0, 3) towards (10, 0): y falls as x grows.
        {10, 0, 0, 3, {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 0}, {10, 0}}},
        // y-major, also for dx = dy.
        {0, 2, 0, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 2, 0, 2, {{0, 0}, {1, 1}, {2, 2}}},
        // Clipped pixel by pixel.
        {-2, 2, 1, 1, {{0, 1}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        // The background is 0 and the line colour is not, so every non-zero pixel was plotted.
        Pix dst = filled(12, 6, 0);
        drawLine(c.x0, c.x1, c.y0, c.y1, 0xff00ff00u, dst);
        std::vector<std::pair<int, int>> got;
        // The scan goes by column and upwards from the bottom row. It finds which pixels are set,
        // not the order they were drawn in.
        for (int x = 0; x < 12; ++x)
            for (int y = 5; y >= 0; --y)
                if (at(dst, x, y)) got.push_back({x, y});
        std::vector<std::pair<int, int>> want = c.plotted;
        // Puts the expected points into the order of the scan, x rising and y falling, so the two
        // lists can be compared directly.
        std::sort(want.begin(), want.end(),
                  [](auto a, auto b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
        EXPECT_EQ(got, want) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(at(dst, c.plotted[0].first, c.plotted[0].second), 0xff00ff00u);  // colour unchanged
        freePix(dst);
    }
}
