// Scrolling pictures: once per frame every picture whose name asked for a speed has its pixels
// rotated in place by the whole pixels covered since the previous frame, like an endless band.
#include <cmath>
#include <cstring>

#include "article/Article.h"
#include "base/clock.h"
#include "base/debug.h"

namespace {

constexpr int SCRATCH_PIXELS = 100000;
// One scratch buffer for every article: the rotation allocates nothing per frame.
alignas(32) uint32_t scratch[SCRATCH_PIXELS];

// Whole pixels of a distance, kept inside the int range whatever the speeds.
int wholePixels(float distance) {
    if (!(distance < 2147483520.0f)) return 2147483520;
    return static_cast<int>(distance);
}

void copyPixels(uint32_t* dst, const uint32_t* src, size_t count) { std::memcpy(dst, src, count * 4); }

void rotateRowsRight(Pix& pix, int r) {
    int n = pix.width - r;
    for (int y = 0; y < pix.height; y++) {
        uint32_t* row = pix.pixels + static_cast<size_t>(y) * pix.width;
        copyPixels(scratch, row, n);
        std::memmove(row, row + n, static_cast<size_t>(r) * 4);
        copyPixels(row + r, scratch, n);
    }
}

void rotateRowsLeft(Pix& pix, int r) {
    for (int y = 0; y < pix.height; y++) {
        uint32_t* row = pix.pixels + static_cast<size_t>(y) * pix.width;
        copyPixels(scratch, row, r);
        std::memmove(row, row + r, static_cast<size_t>(pix.width - r) * 4);
        copyPixels(row + pix.width - r, scratch, r);
    }
}

// Rotations by r rows that fit in the scratch buffer (r x width < its size).
void rowsUpOnce(Pix& pix, int r) {
    size_t w = pix.width, moved = static_cast<size_t>(pix.height - r) * w;
    copyPixels(scratch, pix.pixels, r * w);
    std::memmove(pix.pixels, pix.pixels + r * w, moved * 4);
    copyPixels(pix.pixels + moved, scratch, r * w);
}

void rowsDownOnce(Pix& pix, int r) {
    size_t w = pix.width, moved = static_cast<size_t>(pix.height - r) * w;
    copyPixels(scratch, pix.pixels + moved, r * w);
    std::memmove(pix.pixels + r * w, pix.pixels, moved * 4);
    copyPixels(pix.pixels, scratch, r * w);
}

// false, with nothing moved, when not one row fits in the buffer.
bool rotateRowsVertically(Pix& pix, int r, bool up) {
    int chunk = (SCRATCH_PIXELS - 1) / pix.width;  // whole rows that fit in the buffer
    if (chunk < 1) return false;
    while (r > 0) {
        int rows = r < chunk ? r : chunk;
        if (up)
            rowsUpOnce(pix, rows);
        else
            rowsDownOnce(pix, rows);
        r -= rows;
    }
    return true;
}

}  // namespace

Status Article::pixScrollUpdate() {
    if (!pictures) return {};
    uint32_t now = kwTicks();
    if (pixScrollStart == 0) pixScrollStart = now;
    float t = static_cast<float>(static_cast<double>(now - pixScrollStart) * 0.001);
    for (ArticlePicture* p = pictures; p; p = p->next) {
        if (!p->scrolling || !p->pix.pixels) continue;
        requestFrameAt(now);  // a scrolling picture moves on with every frame
        float fx = std::fabs(static_cast<float>(p->speedX) * t);
        float fy = std::fabs(static_cast<float>(p->speedY) * t);
        int dx = wholePixels(fx - std::trunc(p->shiftedX));
        int dy = wholePixels(fy - std::trunc(p->shiftedY));
        p->shiftedX += static_cast<float>(dx);
        p->shiftedY += static_cast<float>(dy);
        if (dx > 0) {
            int r = dx % p->pix.width;
            if (r != 0) {
                if (p->pix.width >= SCRATCH_PIXELS) return KW_ERROR("Internal buffer overload!");
                if (p->speedX > 0)
                    rotateRowsRight(p->pix, r);
                else
                    rotateRowsLeft(p->pix, r);
            }
        }
        if (dy > 0) {
            int r = dy % p->pix.height;
            if (r != 0 && !rotateRowsVertically(p->pix, r, p->speedY > 0)) return KW_ERROR("Internal buffer overload!");
        }
    }
    return {};
}
