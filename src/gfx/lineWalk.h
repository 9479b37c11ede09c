// Bresenham's walk along a line in integers, both ends included. The walk always runs with x
// growing (the ends are swapped when x1 < x0); on an x-major line y moves once the error runs
// out, on a y-major line (and when |dx| = |dy|) x does.
#pragma once
#include <utility>

template <typename Visit>
void walkLine(int x0, int y0, int x1, int y1, Visit&& visit) {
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
            visit(x, y);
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
            visit(x, y);
            error -= dx;
            if (error < 0) {
                error += dy;
                ++x;
            }
            y += ystep;
        }
    }
}
