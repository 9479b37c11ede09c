// Placement of a W x H source at (x, y) on a DW x DH destination, shared by the blits,
// clearRect, presentation and the cursor.
#pragma once
#include <algorithm>
#include <cstdint>

struct ClipSpan {
    int sx0;       // first source column
    int dx0;       // first destination column
    int n;         // pixels per row
    int rowFirst;  // first source row that lands on the destination
    int rowEnd;    // one past the last such row
    bool whole;    // at (0, 0) and of the destination's size: one block covers everything
};

// False when nothing lands on the destination (an empty source, or placed wholly outside).
inline bool clipPlacement(int w, int h, int x, int y, int dw, int dh, ClipSpan& c) {
    if (w < 1 || h < 1 || dw < 1 || dh < 1) return false;
    if (x >= dw || y >= dh || int64_t(x) + w <= 0 || int64_t(y) + h <= 0) return false;
    if (x == 0 && y == 0) {
        c = {0, 0, std::min(w, dw), 0, std::min(h, dh), w == dw && h == dh};
        return true;
    }
    c.sx0 = x < 0 ? -x : 0;
    c.dx0 = x < 0 ? 0 : x;
    c.n = int(std::min<int64_t>(int64_t(w) - c.sx0, int64_t(dw) - c.dx0));
    // Rows r with 0 <= y + r < dh.
    c.rowFirst = y < 0 ? -y : 0;
    c.rowEnd = int(std::min<int64_t>(h, int64_t(dh) - y));
    c.whole = false;
    return true;
}
