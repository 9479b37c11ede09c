// The line walk: clipped walks against the plain walk, and ends no picture can hold.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/lineWalk.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// The walk as it was before clipping: every point, in int. Its ends must differ by less than
// INT_MAX on both axes.
Points everyPoint(int x0, int y0, int x1, int y1) {
    Points out;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int dx = x1 - x0;
    const int dy = y1 >= y0 ? y1 - y0 : y0 - y1;
    const int ystep = y1 >= y0 ? 1 : -1;
    int x = x0, y = y0;
    if (dx > dy) {
        int error = dx >> 1;
        for (int i = 0; i <= dx; ++i) {
            out.push_back({x, y});
            error -= dy;
            if (error < 0) {
                error += dx;
                y += ystep;
            }
            ++x;
        }
    } else {
        int error = dy >> 1;
        for (int i = 0; i <= dy; ++i) {
            out.push_back({x, y});
            error -= dx;
            if (error < 0) {
                error += dy;
                ++x;
            }
            y += ystep;
        }
    }
    return out;
}

Points inside(const Points& points, const LineClip& clip) {
    Points out;
    for (auto [x, y] : points)
        if (x >= clip.xMin && x <= clip.xMax && y >= clip.yMin && y <= clip.yMax) out.push_back({x, y});
    return out;
}

Points clippedWalk(int x0, int y0, int x1, int y1, const LineClip& clip) {
    Points out;
    walkLineClipped(x0, y0, x1, y1, clip, [&](int x, int y) { out.push_back({x, y}); });
    return out;
}

}  // namespace

TEST(LineWalk, ClippedWalkVisitsThePlainWalksPointsInsideInOrder) {
    std::mt19937 random(23);
    auto coordinate = [&](int spread) { return int(random() % (2 * spread + 1)) - spread; };
    for (int round = 0; round < 20000; ++round) {
        // Short lines near the rectangle, long ones across it, and some that only touch it.
        const int spread = round % 3 == 0 ? 40 : (round % 3 == 1 ? 700 : 3000);
        const int x0 = coordinate(spread), y0 = coordinate(spread), x1 = coordinate(spread), y1 = coordinate(spread);
        const int left = coordinate(50), top = coordinate(50);
        const LineClip clip{left, top, left + int(random() % 120) - 1, top + int(random() % 120) - 1};
        const Points all = everyPoint(x0, y0, x1, y1);
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " -> " << x1 << "," << y1 << " in " << clip.xMin << ","
                                        << clip.yMin << ".." << clip.xMax << "," << clip.yMax);
        ASSERT_EQ(clippedWalk(x0, y0, x1, y1, clip), inside(all, clip));
        Points whole;
        walkLine(x0, y0, x1, y1, [&](int x, int y) { whole.push_back({x, y}); });
        ASSERT_EQ(whole, all);
    }
}

TEST(LineWalk, EndsFarOutsideCostOnlyThePixelsOnThePicture) {
    constexpr int W = 640, H = 480;
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"a thousand million rows down column 0", 0, 0, 0, 1000000000},
        {"the whole int range of rows across the picture", 0, INT_MIN, 639, INT_MAX},
        {"the whole int range of columns across the picture", INT_MIN, 479, INT_MAX, 0},
        {"corner to corner of the int plane", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"far to the left, rising through the picture", -2000000000, 2000000000, 300, 200},
        {"passing beside the picture", INT_MIN, -5, INT_MAX, -5},
        {"both ends at the same far point", INT_MAX, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Points drawn = clippedWalk(c.x0, c.y0, c.x1, c.y1, LineClip{0, 0, W - 1, H - 1});
        EXPECT_LE(drawn.size(), size_t(W));
        // The walk goes along the longer side one step at a time and keeps the other coordinate
        // within half a pixel of the exact line, so each point is its own step of the walk.
        const int64_t x0 = c.x1 < c.x0 ? c.x1 : c.x0, y0 = c.x1 < c.x0 ? c.y1 : c.y0;
        const int64_t x1 = c.x1 < c.x0 ? c.x0 : c.x1, y1 = c.x1 < c.x0 ? c.y0 : c.y1;
        const int64_t dx = x1 - x0, dy = y1 - y0;
        const bool xMajor = dx > std::llabs(dy);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const auto [x, y] = drawn[i];
            EXPECT_TRUE(x >= 0 && x < W && y >= 0 && y < H) << x << "," << y;
            const int64_t along = xMajor ? x - x0 : y - y0, across = xMajor ? y - y0 : x - x0;
            const int64_t n = xMajor ? dx : dy, m = xMajor ? dy : dx;
            // |across - along * m / n| <= 1/2, without dividing.
            const __int128 offset = __int128(2) * across * n - __int128(2) * along * m;
            EXPECT_LE(offset < 0 ? -offset : offset, __int128(n < 0 ? -n : n)) << x << "," << y;
            if (i > 0) {
                const auto [px, py] = drawn[i - 1];
                EXPECT_EQ(xMajor ? x - px : std::abs(y - py), 1) << x << "," << y;
            }
        }
    }
    // The picture's share of each line: every row or column it crosses on the picture.
    EXPECT_EQ(clippedWalk(0, 0, 0, 1000000000, LineClip{0, 0, W - 1, H - 1}).size(), size_t(H));
    EXPECT_EQ(clippedWalk(0, INT_MIN, 639, INT_MAX, LineClip{0, 0, W - 1, H - 1}).size(), size_t(H));
    EXPECT_EQ(clippedWalk(INT_MIN, 479, INT_MAX, 0, LineClip{0, 0, W - 1, H - 1}).size(), size_t(W));
    EXPECT_TRUE(clippedWalk(INT_MIN, -5, INT_MAX, -5, LineClip{0, 0, W - 1, H - 1}).empty());
}
