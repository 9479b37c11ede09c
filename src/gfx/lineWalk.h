// Bresenham's walk along a line in integers, both ends included. The walk always runs with x
// growing (the ends are swapped when x1 < x0); on an x-major line y moves once the error runs
// out, on a y-major line (and when |dx| = |dy|) x does. Any int ends may be given: the
// arithmetic is wide enough for every pair, and a clipped walk starts at its first point inside
// the rectangle and stops after its last, so it costs what it visits, not the line's length.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

// Inclusive bounds of the points a walk visits.
struct LineClip {
    int xMin, yMin, xMax, yMax;
};

// Visits, in walk order, exactly the points of the walk from (x0, y0) to (x1, y1) that lie in
// clip; visit(x, y) gets each one once.
template <typename Visit>
void walkLineClipped(int x0, int y0, int x1, int y1, const LineClip& clip, Visit&& visit) {
    if (clip.xMin > clip.xMax || clip.yMin > clip.yMax) return;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = y1 >= y0 ? int64_t(y1) - y0 : int64_t(y0) - y1;
    const int64_t ystep = y1 >= y0 ? 1 : -1;
    // Step i of n moves the major axis by one and the minor axis k(i) times in all, where
    // k(i) = (i * m + n - 1 - e0) / n with e0 = n / 2: the error starts at e0, loses m each step
    // and gets n back each time it falls below 0, so it stays in [0, n).
    const bool xMajor = dx > dy;
    const int64_t n = xMajor ? dx : dy;
    const int64_t m = xMajor ? dy : dx;
    const int64_t e0 = n >> 1;
    const int64_t majorStart = xMajor ? x0 : y0, majorStep = xMajor ? 1 : ystep;
    const int64_t minorStart = xMajor ? y0 : x0, minorStep = xMajor ? ystep : 1;
    const int64_t majorMin = xMajor ? clip.xMin : clip.yMin, majorMax = xMajor ? clip.xMax : clip.yMax;
    const int64_t minorMin = xMajor ? clip.yMin : clip.xMin, minorMax = xMajor ? clip.yMax : clip.xMax;
    auto movesAfter = [&](int64_t i) -> int64_t {
        // i * m < 2^64 as both are below 2^32.
        return n == 0 ? 0 : int64_t((uint64_t(i) * uint64_t(m) + uint64_t(n - 1 - e0)) / uint64_t(n));
    };

    // The steps whose major coordinate is inside.
    int64_t first = 0, last = n;
    if (majorStep > 0) {
        first = std::max(first, majorMin - majorStart);
        last = std::min(last, majorMax - majorStart);
    } else {
        first = std::max(first, majorStart - majorMax);
        last = std::min(last, majorStart - majorMin);
    }
    if (first > last) return;
    // The minor moves that keep the minor coordinate inside; k(i) never falls, so they are the
    // steps from the first with k(i) >= kLow to the last with k(i) <= kHigh.
    const int64_t kLow = minorStep > 0 ? minorMin - minorStart : minorStart - minorMax;
    const int64_t kHigh = minorStep > 0 ? minorMax - minorStart : minorStart - minorMin;
    if (movesAfter(first) < kLow) {
        int64_t low = first, high = last + 1;  // k(low) < kLow; the answer is in (low, high]
        while (high - low > 1) {
            const int64_t mid = low + (high - low) / 2;
            (movesAfter(mid) >= kLow ? high : low) = mid;
        }
        first = high;
    }
    if (first > last) return;
    if (movesAfter(last) > kHigh) {
        int64_t low = first - 1, high = last;  // k(high) > kHigh; the answer is in [low, high)
        while (high - low > 1) {
            const int64_t mid = low + (high - low) / 2;
            (movesAfter(mid) <= kHigh ? low : high) = mid;
        }
        last = low;
    }
    if (first > last) return;

    const int64_t moves = movesAfter(first);
    // Worked out modulo 2^64: the true value lies in [0, n).
    int64_t error = int64_t(uint64_t(e0) - uint64_t(first) * uint64_t(m) + uint64_t(moves) * uint64_t(n));
    int64_t major = majorStart + majorStep * first;
    int64_t minor = minorStart + minorStep * moves;
    for (int64_t i = first; i <= last; ++i) {
        if (xMajor)
            visit(int(major), int(minor));
        else
            visit(int(minor), int(major));
        error -= m;
        if (error < 0) {
            error += n;
            minor += minorStep;
        }
        major += majorStep;
    }
}

// The whole walk from (x0, y0) to (x1, y1): as many points as the longer side is long, plus one.
template <typename Visit>
void walkLine(int x0, int y0, int x1, int y1, Visit&& visit) {
    constexpr int LOWEST = std::numeric_limits<int>::min(), HIGHEST = std::numeric_limits<int>::max();
    walkLineClipped(x0, y0, x1, y1, LineClip{LOWEST, LOWEST, HIGHEST, HIGHEST}, visit);
}
