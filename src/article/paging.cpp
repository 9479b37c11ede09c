// Paging and scrolling: the division of the laid-out content into window-high pages that never
// cut a text line, the scroll position, and the movements the viewer offers (first and last page,
// page or spread up and down, line up and down, a fraction of the whole for the scrollbar).
//
// The lines never change once the article is loaded, so they are indexed once by top and by bottom;
// every look-up below then touches only the lines near the rows it asks about.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "article/Article.h"
#include "article/wrapInt.h"
#include "base/debug.h"

namespace {
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The partition point of a sorted array (the first index where `before` is false), searched
// outwards from `hint` in doubling steps. The page division asks for points that move down the
// article a little at a time: starting from the last answer keeps each search among the lines
// near it, which a long article's arrays would otherwise miss the caches for, from the top down.
template <typename T, typename Before>
size_t partitionFrom(const std::vector<T>& v, size_t hint, Before before) {
    const size_t n = v.size();
    size_t lo = 0, hi = n;  // the point lies in [lo, hi]
    hint = std::min(hint, n);
    if (hint < n && before(v[hint])) {
        size_t step = 1;
        lo = hint + 1;
        while (lo + step - 1 < n && before(v[lo + step - 1])) lo += step, step *= 2;
        hi = std::min(lo + step - 1, n);
    } else {
        size_t step = 1;
        hi = hint;
        while (hi >= step && !before(v[hi - step])) hi -= step, step *= 2;
        lo = hi >= step ? hi - step + 1 : 0;
    }
    return std::partition_point(v.begin() + lo, v.begin() + hi, before) - v.begin();
}
}  // namespace

void Article::buildLineIndex() {
    LineIndex& ix = index;
    // The lines' tops and heights were packed as the layout closed them (position: list order).
    const std::vector<int>& ys = ix.ys;
    const std::vector<int>& heights = ix.heights;
    const int n = static_cast<int>(ix.lineOrder.size());
    ix.tallest = 0;
    for (int h : heights) ix.tallest = std::max(ix.tallest, h);
    // The order of positions by a key, ties by position. The lines were made mostly top to bottom,
    // so the keys of the oldest line first usually rise strictly: then the order is the positions
    // from the last down, and no pairs are built or sorted.
    std::vector<std::pair<int64_t, int>> keys;
    auto order = [&](auto keyOf, std::vector<int>& positions) {
        positions.resize(n);
        bool rising = true;
        for (int p = n - 1; p > 0 && rising; p--) rising = keyOf(p) < keyOf(p - 1);
        if (rising) {
            for (int k = 0; k < n; k++) positions[k] = n - 1 - k;
            return;
        }
        keys.clear();
        keys.reserve(n);
        for (int p = n; p-- > 0;) keys.emplace_back(keyOf(p), p);
        std::sort(keys.begin(), keys.end());
        for (int k = 0; k < n; k++) positions[k] = keys[k].second;
    };
    auto topOf = [&](int p) { return static_cast<int64_t>(ys[p]); };
    auto bottomOf = [&](int p) { return static_cast<int64_t>(ys[p]) + heights[p]; };
    order(topOf, ix.byTop);
    ix.tops.resize(n);
    ix.bottomsByTop.resize(n);
    for (int k = 0; k < n; k++) {
        ix.tops[k] = ys[ix.byTop[k]];
        ix.bottomsByTop[k] = bottomOf(ix.byTop[k]);
    }
    order(bottomOf, ix.byBottom);
    ix.bottoms.resize(n);
    for (int k = 0; k < n; k++) ix.bottoms[k] = bottomOf(ix.byBottom[k]);
    ix.minBottomFrom.assign(n + 1, INT64_MAX);
    ix.stepFrom.assign(n + 1, 0);
    for (int i = n; i-- > 0;) {
        const int p = ix.byTop[i];
        const int64_t b = ix.bottomsByTop[i];
        if (b < ix.minBottomFrom[i + 1]) {
            ix.minBottomFrom[i] = b;
            ix.stepFrom[i] = heights[p];
        } else {
            ix.minBottomFrom[i] = ix.minBottomFrom[i + 1];
            ix.stepFrom[i] = ix.stepFrom[i + 1];
            if (b == ix.minBottomFrom[i + 1]) ix.stepFrom[i] = std::max(ix.stepFrom[i], heights[p]);
        }
    }
}

int64_t Article::topOfLineAcross(int64_t above, int64_t below, size_t* hint) const {
    // Lines with y <= above and y + height >= below: their y lies in [below - tallest, above].
    const LineIndex& ix = index;
    const int64_t lowest = below - ix.tallest;
    size_t k = partitionFrom(ix.tops, hint ? *hint : 0, [lowest](int y) { return y < lowest; });
    if (hint) *hint = k;
    for (; k < ix.tops.size() && ix.tops[k] <= above; ++k)
        if (ix.bottomsByTop[k] >= below) return ix.tops[k];
    return INT64_MIN;
}

Status Article::divideIntoPages(int height) {
    LineIndex& ix = index;
    pageCount = 0;
    std::memset(pageTops, 0, sizeof pageTops);
    ix.assigned.assign(ix.lineOrder.size(), 0);
    int64_t top = 0;
    size_t firstOnPage = 0, firstBelow = 0, firstAcross = 0;  // where the last page's searches ended
    for (;;) {
        pageTops[pageCount] = static_cast<int>(top);
        pageCount += 1;
        if (pageCount >= MAX_PAGES) return KW_ERROR("Max lines overload !");
        int64_t pageEnd = top + height;
        // Lines wholly on this page.
        firstOnPage = partitionFrom(ix.tops, firstOnPage, [top](int y) { return y < top; });
        for (size_t k = firstOnPage; k < ix.tops.size() && ix.tops[k] <= pageEnd; ++k)
            if (ix.bottomsByTop[k] <= pageEnd) ix.assigned[ix.byTop[k]] = 1;
        // The first line still waiting that the page bottom cuts or leaves out.
        firstBelow = partitionFrom(ix.bottoms, firstBelow, [pageEnd](int64_t b) { return b <= pageEnd; });
        size_t k = firstBelow;
        while (k < ix.bottoms.size() && ix.assigned[ix.byBottom[k]]) ++k;
        if (k == ix.bottoms.size()) return {};
        int64_t lastRow = ix.bottoms[k] - 1;
        // The next page starts at the top of the highest line holding that row with a row above it.
        int64_t next = topOfLineAcross(lastRow - 1, lastRow + 1, &firstAcross);
        top = next == INT64_MIN ? lastRow : next;
    }
}

Status Article::setWindow(const Pix& view) {
    bool divide = !activeWindow || view.height != window.height;
    window = view;
    activeWindow = &window;
    if (divide) return divideIntoPages(view.height);
    return {};
}

int Article::lastPage() const {
    int i = twoPage ? pageCount - 2 : pageCount - 1;
    return pageTops[std::max(i, 0)];
}

// Leading page tops at or above leftTop.
int Article::pagesAtOrAbove() const {
    int k = 0;
    while (k < pageCount && pageTops[k] <= leftTop) k++;
    return k;
}

void Article::showSpread(int leftPage) {
    leftTop = pageTops[leftPage];
    rightOffset = -pageTops[leftPage + 1];
}

void Article::lastSpread() { showSpread(pageCount - 2); }

void Article::home() {
    if (pageCount == 0) return;
    leftTop = pageTops[0];
    if (twoPage) rightOffset = pageCount >= 2 ? -pageTops[1] : NO_PAGE;
}

void Article::end() {
    if (pageCount == 0) return;
    if (!twoPage) {
        leftTop = pageTops[pageCount - 1];
    } else if (pageCount == 1) {
        leftTop = pageTops[0];
        rightOffset = NO_PAGE;
    } else {
        lastSpread();
    }
}

void Article::pageUp() {
    if (pageCount == 0) return;
    int k = pagesAtOrAbove();
    if (!twoPage) {
        if (!pageScroll) return;
        leftTop = (pageCount == 1 || k <= 1) ? pageTops[0] : pageTops[k - 2];
        return;
    }
    if (!singleStep && !doubleStep) return;
    if (pageCount == 1) {
        leftTop = pageTops[0];
        rightOffset = NO_PAGE;
    } else if (k <= 1) {
        home();
    } else {
        int current = k - 1;
        showSpread(singleStep == 1 ? current - 1 : std::max(current - 2, 0));
    }
}

void Article::pageDown() {
    if (pageCount == 0) return;
    int k = pagesAtOrAbove();
    if (!twoPage) {
        if (!pageScroll) return;
        if (pageCount == 1)
            leftTop = pageTops[0];
        else
            leftTop = k < pageCount ? pageTops[k] : pageTops[pageCount - 1];
        return;
    }
    if (!singleStep && !doubleStep) return;
    if (pageCount == 1) {
        leftTop = pageTops[0];
        rightOffset = NO_PAGE;
    } else if (k + 1 >= pageCount) {
        lastSpread();
    } else if (singleStep == 1) {
        showSpread(k);
    } else if (k + 2 >= pageCount) {
        lastSpread();
    } else {
        showSpread(k + 1);
    }
}

int Article::nextLineStep() {
    const LineIndex& ix = index;
    size_t i = std::lower_bound(ix.tops.begin(), ix.tops.end(), leftTop) - ix.tops.begin();
    if (i == ix.tops.size()) {
        KW_LOG("FUCKED!");
        return 0;
    }
    return ix.stepFrom[i];
}

// Brings the topmost line cut by the window's top edge fully into view.
void Article::snapToLines() {
    int64_t top = topOfLineAcross(static_cast<int64_t>(leftTop) - 1, static_cast<int64_t>(leftTop) + 1);
    if (top != INT64_MIN) leftTop = static_cast<int>(top);
}

// The right page starts at the topmost line cut by the left page's bottom edge, or right below it.
void Article::rightPageAfterLineMove() {
    int64_t edge = static_cast<int64_t>(leftTop) + window.height;
    int64_t top = topOfLineAcross(edge - 1, edge + 1);
    rightOffset = clampToInt(-(top != INT64_MIN ? top : edge));
}

void Article::lineUp() {
    if (!lineScroll || pageCount == 0) return;
    leftTop = std::max(subWrap(leftTop, nextLineStep()), 0);
    snapToLines();
    if (twoPage) rightPageAfterLineMove();
}

void Article::lineDown() {
    if (!lineScroll || pageCount == 0) return;
    leftTop = addWrap(leftTop, nextLineStep());
    if (!twoPage) {
        leftTop = std::min(leftTop, pageTops[pageCount - 1]);
    } else if (pageCount == 1) {
        leftTop = pageTops[0];
        rightOffset = NO_PAGE;
    } else if (leftTop > pageTops[pageCount - 2]) {
        lastSpread();
    }
    snapToLines();
    if (twoPage) rightPageAfterLineMove();
}

namespace {
bool tooFewPages(int twoPage, int pageCount) { return twoPage ? pageCount < 3 : pageCount < 2; }
}  // namespace

int Article::scrollToFraction(float fraction) {
    if ((!lineScroll && !pageScroll && !singleStep && !doubleStep) || docHeight < 2) return 0;
    if (std::isnan(fraction) || fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    scrollFraction = fraction;
    if (tooFewPages(twoPage, pageCount)) return 0;
    int target = static_cast<int>(static_cast<float>(lastPage()) * fraction);
    if (lineScroll != 1) {
        int savedTop = leftTop, savedOffset = rightOffset;
        home();
        for (int i = 0; i < pageCount + 2 && target > leftTop; i++) pageDown();
        snapLeftTop = leftTop;
        snapRightOffset = rightOffset;
        leftTop = savedTop;
        rightOffset = savedOffset;
        return 1;
    }
    int step = nextLineStep();
    return (static_cast<int64_t>(target) - step <= leftTop && leftTop <= static_cast<int64_t>(target) + step) ? 0 : 1;
}

void Article::applyScrollTarget() {
    if (pageCount == 0) return;
    int target = static_cast<int>(static_cast<float>(lastPage()) * scrollFraction);
    if (target == 0) {
        home();
    } else if (scrollFraction < 0.999f) {
        if (lineScroll != 1) {
            leftTop = snapLeftTop;
            rightOffset = snapRightOffset;
        } else {
            leftTop = target;
            lineDown();
            lineUp();
        }
    } else {
        end();
    }
}

float Article::position() const {
    if (docHeight < 2 || tooFewPages(twoPage, pageCount)) return 1.0f;
    int last = lastPage();
    if (leftTop >= last) return 1.0f;
    float p = static_cast<float>(leftTop) / static_cast<float>(last);
    if (std::isnan(p) || p < 0) return 0.0f;
    return p > 1 ? 1.0f : p;
}

void Article::getScroll(int* leftTopOut, int* rightOffsetOut) const {
    *leftTopOut = leftTop;
    *rightOffsetOut = rightOffset;
}

void Article::setScroll(int newLeftTop, int newRightOffset) {
    leftTop = newLeftTop;
    rightOffset = newRightOffset;
    firstDraw = 0;
}
