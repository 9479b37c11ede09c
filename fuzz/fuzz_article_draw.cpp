// Fuzz target: an article from the input is parsed, laid out and divided into pages, then every
// page (up to a few) is drawn, with the mouse over a point the input chooses and the ALT box of
// what it hovers, once in one column and once in two. The magazine folder made at start-up holds
// the fixed font, one TrueType face that also serves as the fallback face, and one picture. The
// window is small and the pages few, so that one input stays quick. An error the article hands
// back ends that column mode; the article's owner frees what it already holds.
#include <cstdint>
#include <memory>
#include <string>

#include "article/Article.h"
#include "base/debug.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "harness.h"

namespace {
Pix gWindow;
Pix gAltBox;

// Spreads drawn at most in each column mode.
constexpr int MAX_DRAWN_PAGES = 6;

void drawArticle(int oneColumn, int height, int mouseX, int mouseY) {
    Expected<std::unique_ptr<Article>> opened = Article::open("DATA/f.art", oneColumn);
    if (!opened.ok()) return;
    Article* a = opened->get();
    Pix view = gWindow;
    view.height = height;
    if (!a->setWindow(view).ok()) return;
    a->home();
    int drawn = 0;
    int leftTop = 0, rightOffset = 0;
    a->getScroll(&leftTop, &rightOffset);
    while (drawn < MAX_DRAWN_PAGES) {
        a->setMouse(mouseX, mouseY);
        a->draw(0, 1, 1, 1);
        (void)a->drawAlt(0, 0, &gAltBox);
        a->clearHover();
        a->draw(0, 0, 1, 1);
        ++drawn;
        a->pageDown();
        int nextTop = 0, nextOffset = 0;
        a->getScroll(&nextTop, &nextOffset);
        if (nextTop == leftTop && nextOffset == rightOffset) break;
        leftTop = nextTop;
        rightOffset = nextOffset;
    }
    (void)a->pixScrollUpdate();
}
}  // namespace

// The set-up ends the run on an error: without its fonts no input could be read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orFatal(fuzzStartArticleFolder());
    createPix(gWindow, 640, 160);
    createPix(gAltBox, 200, 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first bytes choose the window height and the mouse position.
    int height = 20 + data[0] % 8 * 20;
    int mouseX = data[1] * 640 / 256;
    int mouseY = data[2] % height;
    if (!fuzzWriteFile("f.art", std::string(reinterpret_cast<const char*>(data + 3), size - 3))) return 0;
    // The glyph sets the font pool caches during an input stay in use, so the debug blocks are
    // not checked here.
    drawArticle(1, height, mouseX, mouseY);
    drawArticle(0, height, mouseX, mouseY);
    return 0;
}
