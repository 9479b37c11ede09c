// The frame operations the page transitions are built from: rendering the article into the two
// work pictures, the slides, the plasma dissolve, the cross-fade and the page turn.
#include <cmath>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "article/Article.h"
#include "base/Error.h"
#include "gfx/lineWalk.h"
#include "panel/Panel.h"
#include "panel/fadeBlend.h"

Expected<Pix> articleRowsOf(Pix& screen, int topRows, int width, int height) {
    // The view borrows the screen's rows with the area's width as pitch, so it is only a view of
    // the screen when both are equally wide and the area ends inside it.
    if (!screen.pixels || width != screen.width || topRows < 0 || height < 0 || height > screen.height - topRows)
        return KW_ERROR("Internal !");
    Pix view;
    view.pixels = screen.pixels + size_t(topRows) * size_t(width);
    view.width = width;
    view.height = height;
    return view;
}

Expected<Pix> Panel::screenView(Pix& screen) const {
    return articleRowsOf(screen, top.height, middle.width, middle.height);
}

Status Panel::articleView(Pix& view, Pix& screen) {
    blit(middle, 0, top.height, screen, BLIT_OPAQUE, 1.0f);
    Expected<Pix> rows = screenView(screen);
    if (!rows.ok()) return rows.takeError();
    view = *rows;
    return {};
}

// Hands the mouse to the article in area coordinates; x = -1 when it lies above or below the area.
void Panel::articleMouse(Article* article, int areaHeight) const {
    int u = mouseX;
    long long v = (long long)mouseY - top.height;
    if (v < 0) {
        v = 0;
        u = -1;
    }
    if (v > areaHeight) {
        v = areaHeight;
        u = -1;
    }
    article->setMouse(u, int(v));
}

Status Panel::renderTo(Pix& buffer, Article* article, int mode) {
    blit(middle, 0, 0, buffer, BLIT_OPAQUE, 1.0f);
    if (!article) return {};
    articleMouse(article, bufferA.height);
    KW_TRY(article->setWindow(buffer));
    article->draw(textX, mode, 1, 1);
    return {};
}

Status Panel::renderToA(Article* article, int mode) { return renderTo(bufferA, article, mode); }
Status Panel::renderToB(Article* article, int mode) { return renderTo(bufferB, article, mode); }

// --- slides ---------------------------------------------------------------------------------

SlidePlacement slideRightHalfPlacement(int textX, int areaWidth, float t) {
    int x1 = textX + int((areaWidth / 2) * t);
    return {x1, x1 - 320};
}

SlidePlacement slideLeftHalfPlacement(int textX, int areaWidth, float t) {
    int x1 = textX - int((areaWidth / 2) * t);
    return {x1, x1 + 320};
}

SlidePlacement slideLeftFullPlacement(int textX, int areaWidth, float t) {
    int x1 = textX - int(areaWidth * t);
    return {x1, x1 + areaWidth};
}

SlidePlacement slideRightFullPlacement(int textX, int areaWidth, float t) {
    int x1 = textX + int(areaWidth * t);
    return {x1, x1 - areaWidth};
}

// Draws the outgoing page (scroll pair a1, b1) and the incoming one (a2, b2) side by side straight
// into the article rows of the screen, then puts the article's own scroll pair back.
Status Panel::slide(Article* article, int mode, int a1, int b1, int a2, int b2, int x1, int flags1, int x2, int flags2,
                    Pix& screen) {
    blit(middle, 0, top.height, screen, BLIT_OPAQUE, 1.0f);
    Expected<Pix> view = screenView(screen);
    if (!view.ok()) return view.takeError();
    if (!article) return {};
    int keptA = 0, keptB = 0;
    article->getScroll(&keptA, &keptB);
    KW_TRY(article->setWindow(*view));
    article->setScroll(a1, b1);
    article->draw(x1, mode, 1, flags1);
    article->setScroll(a2, b2);
    article->draw(x2, mode, 1, flags2);
    article->setScroll(keptA, keptB);
    return {};
}

Status Panel::slideRightHalf(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen) {
    SlidePlacement p = slideRightHalfPlacement(textX, middle.width, t);
    return slide(article, mode, a1, b1, a2, b2, p.x1, 1, p.x2, 0, screen);
}

Status Panel::slideLeftHalf(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen) {
    SlidePlacement p = slideLeftHalfPlacement(textX, middle.width, t);
    return slide(article, mode, a1, b1, a2, b2, p.x1, 0, p.x2, 1, screen);
}

Status Panel::slideLeftFull(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen) {
    SlidePlacement p = slideLeftFullPlacement(textX, middle.width, t);
    return slide(article, mode, a1, b1, a2, b2, p.x1, 1, p.x2, 1, screen);
}

Status Panel::slideRightFull(Article* article, int mode, int a1, int b1, int a2, int b2, float t, Pix& screen) {
    SlidePlacement p = slideRightFullPlacement(textX, middle.width, t);
    return slide(article, mode, a1, b1, a2, b2, p.x1, 1, p.x2, 1, screen);
}

// --- dissolve and cross-fade -------------------------------------------------------------------

unsigned plasmaThreshold(float t) { return unsigned(int(t * 256.0)) & 0xffu; }

bool Panel::areaFits(const Pix& screen) const {
    return screen.pixels && middle.width == screen.width && top.height >= 0 &&
           middle.height <= screen.height - top.height;
}

namespace {
// a[x] takes b[x] where map[x] < threshold; the result also goes to out when it is not null.
void dissolveRow(uint32_t* a, const uint32_t* b, const uint8_t* map, uint32_t* out, int count, uint8_t threshold) {
    int x = 0;
#ifdef __SSE2__
    const __m128i limit = _mm_set1_epi8(char(threshold));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        // map < threshold exactly when the saturating threshold - map is not 0
        const __m128i below = _mm_xor_si128(
            _mm_cmpeq_epi8(_mm_subs_epu8(limit, _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + x))), zero),
            _mm_set1_epi8(-1));
        const __m128i words[2] = {_mm_unpacklo_epi8(below, below), _mm_unpackhi_epi8(below, below)};
        for (int half = 0; half < 2; ++half) {
            const __m128i masks[2] = {_mm_unpacklo_epi16(words[half], words[half]),
                                      _mm_unpackhi_epi16(words[half], words[half])};
            for (int quarter = 0; quarter < 2; ++quarter) {
                const int at = x + half * 8 + quarter * 4;
                auto* pa = reinterpret_cast<__m128i*>(a + at);
                const __m128i m = masks[quarter];
                const __m128i v =
                    _mm_or_si128(_mm_and_si128(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at))),
                                 _mm_andnot_si128(m, _mm_loadu_si128(pa)));
                _mm_storeu_si128(pa, v);
                if (out) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), v);
            }
        }
    }
#endif
    for (; x < count; ++x) {
        if (map[x] < threshold) a[x] = b[x];
        if (out) out[x] = a[x];
    }
}
}  // namespace

Status Panel::plasmaDissolve(float t, Pix& screen, const Pix8& plasma) {
    if (!(t > 0.0f && t < 1.0f)) return {};
    if (!plasma.pixels || plasma.width < bufferA.width || plasma.height < bufferA.height)
        return KW_ERROR("Bad plasma !");
    const uint8_t threshold = uint8_t(plasmaThreshold(t));
    const int w = bufferA.width;
    // When the area lies wholly on the screen, its rows go there in the same pass.
    const bool direct = areaFits(screen);
    for (int y = 0; y < bufferA.height; ++y) {
        uint32_t* out = direct ? screen.pixels + size_t(top.height + y) * w : nullptr;
        dissolveRow(bufferA.pixels + size_t(y) * w, bufferB.pixels + size_t(y) * w,
                    plasma.pixels + size_t(y) * plasma.width, out, w, threshold);
    }
    if (!direct) blit(bufferA, 0, top.height, screen, BLIT_OPAQUE, 1.0f);
    return {};
}

void Panel::crossFade(float t, Pix& screen) {
    if (!(t > 0.0f && t < 1.0f)) return;
    FadeFactors factors;
    if (areaFits(screen) && fadeFactors(t, factors)) {
        // The same pixels as the opaque copy of bufferA followed by the table blend of bufferB.
        fadeRow(bufferA.pixels, bufferB.pixels, screen.pixels + size_t(top.height) * screen.width,
                size_t(middle.width) * middle.height, factors);
        return;
    }
    blit(bufferA, 0, top.height, screen, BLIT_OPAQUE, 1.0f);
    blit(bufferB, 0, top.height, screen, BLIT_BLEND, t);
}

// --- page turn -------------------------------------------------------------------------------

WipeLine pageTurnLine(int width, int height, float t, int direction) {
    const double f = direction ? double(t) : double(1.0f - t);
    const double slope = double(1.2f), inverse = double(0.8333333f);
    const double length = ((height - 1) + slope * width) * f;
    return {int(inverse * length), int(inverse * (length - height))};
}

namespace {
void copyPixels(uint32_t* dst, const uint32_t* src, int count) {
    if (count > 0) std::memcpy(dst, src, size_t(count) * 4);
}

// Row y of the area: columns before x from `first`, the rest from `second`.
void splitRow(int x, int y, Pix& dst, const Pix& first, const Pix& second) {
    const int w = dst.width;
    const size_t row = size_t(y) * w;
    const int cut = x < 0 ? 0 : (x > w ? w : x);
    copyPixels(dst.pixels + row, first.pixels + row, cut);
    copyPixels(dst.pixels + row + cut, second.pixels + row + cut, w - cut);
}

// The turned-over corner: column x upwards from row y takes row y of `second` from column x on.
void foldColumn(int x, int y, Pix& dst, const Pix& second) {
    const int w = dst.width;
    if (x <= 0 || x >= w || w - x <= 1) return;
    const int n = y < w - x ? y : w - x;
    const uint32_t* src = second.pixels + size_t(y) * w + x;
    uint32_t* out = dst.pixels + size_t(y) * w + x;
    for (int i = 0; i < n; ++i) out[-ptrdiff_t(i) * w] = src[i];
}
}  // namespace

Status drawWipeLine(int x0, int y0, int x1, int y1, Pix& dst, const Pix& first, const Pix& second, WipePass pass) {
    // Both sources are read with the destination's pitch and rows.
    if (!dst.pixels || !first.pixels || !second.pixels || first.width != dst.width || second.width != dst.width ||
        first.height < dst.height || second.height < dst.height)
        return KW_ERROR("Internal !");
    walkLine(x0, y0, x1, y1, [&](int x, int y) {
        if (y < 0 || y >= dst.height) return;
        if (pass == WIPE_SPLIT)
            splitRow(x, y, dst, first, second);
        else
            foldColumn(x, y, dst, second);
    });
    return {};
}

namespace {
// The points of one column that the fold pass visits: rows yLow ... yHigh (1 <= y < H).
struct FoldColumn {
    int x, yLow, yHigh;
};

// The final pixels the fold pass leaves in a few neighbouring columns, written row by row so
// that each destination row is one cache line and each source row stays in cache across rows.
// In a column the points come with falling y and each overwrites the one before: row y keeps the
// pixel of its own point (second at (x, y)), and the rows the lowest point folds upwards keep
// that point's pixels (second at (x + yLow - r, yLow)).
void foldColumns(const FoldColumn* columns, int count, Pix& dst, const Pix& second) {
    const int w = dst.width;
    int firstRow = dst.height, lastRow = 0, allFoldFrom = 0, allFoldTo = dst.height;
    int foldTop[16];
    ptrdiff_t folded[16];  // second.pixels[folded[c] - r] is the pixel the fold leaves in row r
    for (int c = 0; c < count; ++c) {
        const FoldColumn& col = columns[c];
        const int n = col.yLow < w - col.x ? col.yLow : w - col.x;
        foldTop[c] = col.yLow - n + 1;
        folded[c] = ptrdiff_t(col.yLow) * w + col.x + col.yLow;
        firstRow = foldTop[c] < firstRow ? foldTop[c] : firstRow;
        lastRow = col.yHigh > lastRow ? col.yHigh : lastRow;
        allFoldFrom = foldTop[c] > allFoldFrom ? foldTop[c] : allFoldFrom;
        allFoldTo = col.yLow < allFoldTo ? col.yLow : allFoldTo;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        uint32_t* out = dst.pixels + size_t(r) * w;
        if (r >= allFoldFrom && r <= allFoldTo) {
            // Every column of the block folds this row.
            for (int c = 0; c < count; ++c) out[columns[c].x] = second.pixels[folded[c] - r];
            continue;
        }
        for (int c = 0; c < count; ++c) {
            const FoldColumn& col = columns[c];
            if (r > col.yLow && r <= col.yHigh)
                out[col.x] = second.pixels[size_t(r) * w + col.x];
            else if (r <= col.yLow && r >= foldTop[c])
                out[col.x] = second.pixels[folded[c] - r];
        }
    }
}

// The fold pass (drawWipeLine WIPE_FOLD) of a line from (x0, y0) up to (x1, y1), x0 <= x1, y0 >= y1:
// the same pixels, sixteen columns at a time.
void foldWipe(int x0, int y0, int x1, int y1, Pix& dst, const Pix& second) {
    const int w = dst.width, h = dst.height;
    FoldColumn block[16];
    int count = 0;
    auto visit = [&](int x, int y) {
        if (y < 1 || y >= h || x <= 0 || x >= w - 1) return;
        if (count > 0 && block[count - 1].x == x) {
            block[count - 1].yLow = y;
            return;
        }
        if (count == 16) {
            foldColumns(block, count, dst, second);
            count = 0;
        }
        block[count++] = {x, y, y};
    };
    const int dx = x1 - x0, dy = y0 - y1;
    int x = x0, y = y0;
    if (dx > dy) {
        int error = dx / 2;
        for (int i = 0; i <= dx; ++i, ++x) {
            visit(x, y);
            if ((error -= dy) < 0) {
                error += dx;
                --y;
            }
        }
    } else {
        int error = dy / 2;
        for (int i = 0; i <= dy; ++i, --y) {
            visit(x, y);
            if ((error -= dx) < 0) {
                error += dy;
                ++x;
            }
        }
    }
    if (count > 0) foldColumns(block, count, dst, second);
}
}  // namespace

Status Panel::pageTurn(float t, Pix& screen, int direction) {
    if (!(t > 0.0f && t < 1.0f)) return {};
    if (top.height < 0 || top.height + bufferB.height > screen.height || bufferB.width != screen.width)
        return KW_ERROR("Internal !");
    const int w = bufferB.width, h = bufferB.height;
    WipeLine line = pageTurnLine(w, h, t, direction);
    const Pix& first = direction ? bufferB : bufferA;
    const Pix& second = direction ? bufferA : bufferB;
    Expected<Pix> rows = articleRowsOf(screen, top.height, w, h);
    if (!rows.ok()) return rows.takeError();
    Pix& view = *rows;
    KW_TRY(drawWipeLine(line.xBottom, h, line.xTop, 0, view, first, second, WIPE_SPLIT));
    // The line's foot never lies right of its top, so the fold can be worked in column blocks.
    if (line.xBottom <= line.xTop)
        foldWipe(line.xBottom, h, line.xTop, 0, view, second);
    else
        KW_TRY(drawWipeLine(line.xBottom, h, line.xTop, 0, view, first, second, WIPE_FOLD));
    return {};
}
