// Scrolling pictures: the content moves with time, wraps round, and large vertical moves are done
// in chunks that fit the scratch buffer.
#include <gtest/gtest.h>

#include "articleFixture.h"

namespace {

using PixScrollTest = ArticleTest;

// Every pixel distinct: 1 + x + y * width.
std::vector<uint32_t> numbered(int width, int height) {
    std::vector<uint32_t> p(width * height);
    for (size_t i = 0; i < p.size(); i++) p[i] = static_cast<uint32_t>(i + 1);
    return p;
}

// The content's shift: where original pixel (0, 0) is now.
std::pair<int, int> shiftOf(const Pix& pix) {
    for (int y = 0; y < pix.height; y++)
        for (int x = 0; x < pix.width; x++)
            if (pix.pixels[y * pix.width + x] == 1) return {x, y};
    return {-1, -1};
}

// Checks that the whole picture is the original rotated by (dx, dy).
bool rotatedBy(const Pix& pix, int dx, int dy) {
    for (int y = 0; y < pix.height; y++)
        for (int x = 0; x < pix.width; x++) {
            int sx = ((x - dx) % pix.width + pix.width) % pix.width;
            int sy = ((y - dy) % pix.height + pix.height) % pix.height;
            if (pix.pixels[y * pix.width + x] != static_cast<uint32_t>(1 + sx + sy * pix.width)) return false;
        }
    return true;
}

TEST_F(PixScrollTest, ContentMovesWithTimeAndWraps) {
    struct Step {
        uint32_t now;
        int dx, dy;
    };
    struct Case {
        const char* speeds;
        int width, height;
        std::vector<Step> steps;
    } cases[] = {
        {"*30*0", 300, 2, {{1000, 0, 0}, {2000, 30, 0}, {11000, 0, 0}}},
        {"*30*0", 300, 2, {{1000, 0, 0}, {3500, 75, 0}}},  // one late frame covers the whole 2.5 s
        {"*-20*40", 50, 60, {{1000, 0, 0}, {2000, -20, -40}, {2500, -30, -60}}},
        {"*0*-40", 10, 100, {{1000, 0, 0}, {2000, 0, 40}}},
    };
    for (const Case& c : cases) {
        writePng("p.png", c.width, c.height, numbered(c.width, c.height));
        auto a = load(std::string("<#PICTURE:DATA/p.png") + c.speeds + "#>\n");
        const Pix& pix = a->pictures->pix;
        for (const Step& s : c.steps) {
            setTestClock(s.now);
            ASSERT_TRUE(a->pixScrollUpdate().ok());
            EXPECT_TRUE(rotatedBy(pix, s.dx, s.dy)) << c.speeds << " at " << s.now << ": (0,0) went to "
                                                    << shiftOf(pix).first << "," << shiftOf(pix).second;
        }
    }
}

TEST_F(PixScrollTest, ZeroSpeedsDoNotScrollAndPlacementsShareThePicture) {
    writePng("p.png", 4, 4, numbered(4, 4));
    auto a = load("<#PICTURE:DATA/p.png*0*0#><#PICTURE:DATA/p.png*0*0#>\n");
    EXPECT_EQ(a->pictures->scrolling, 0);
    EXPECT_EQ(a->pictures->next, nullptr);
    EXPECT_EQ(a->placements->basePix, a->placements->next->basePix);
    EXPECT_TRUE(logContains("Scrolling pix found witch values [0][0]"));
}

TEST_F(PixScrollTest, LargeVerticalMoveIsDoneInChunks) {
    writePng("p.png", 300, 1200, numbered(300, 1200));
    auto a = load("<#PICTURE:DATA/p.png*0*600#>\n");
    ASSERT_TRUE(a->pixScrollUpdate().ok());
    setTestClock(2000);
    ASSERT_TRUE(a->pixScrollUpdate().ok());  // 600 rows up: 333 rows, then 267
    EXPECT_TRUE(rotatedBy(a->pictures->pix, 0, -600));
}

TEST_F(PixScrollTest, TooWidePictureOverloadsTheBufferInEitherDirection) {
    // The picture loader refuses such sizes, so the loaded picture is swapped for a wide one.
    writePng("p.png", 1, 1, {5});
    for (const char* speeds : {"*1*0", "*0*1"}) {
        SCOPED_TRACE(speeds);
        setTestClock(1000);
        auto a = load(std::string("<#PICTURE:DATA/p.png") + speeds + "#>\n");
        freePix(a->pictures->pix);
        createPix(a->pictures->pix, 100000, 2);
        ASSERT_TRUE(a->pixScrollUpdate().ok());
        setTestClock(2000);
        EXPECT_EQ(messageOf(a->pixScrollUpdate()), "Internal buffer overload!");
    }
}

}  // namespace
