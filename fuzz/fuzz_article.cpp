// Fuzz target: an article from the input is parsed, laid out, linked, divided into pages and
// scrolled through, in a magazine folder made at start-up (fixed font, one TrueType face that also
// serves as the fallback face, one picture). An error the article hands back ends the input; the
// article's owner frees what it already holds.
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

}  // namespace

// The set-up ends the run on an error: without its fonts no input could be read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orFatal(fuzzStartArticleFolder());
    createPix(gWindow, 640, 400);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the window height and the one-column setting.
    int height = 40 + data[0] % 8 * 60;
    int oneColumn = data[1] & 1;
    if (!fuzzWriteFile("f.art", std::string(reinterpret_cast<const char*>(data + 2), size - 2))) return 0;
    // The glyph sets the font pool caches during an input stay in use, so the debug blocks are
    // not checked here.
    Expected<std::unique_ptr<Article>> opened = Article::open("DATA/f.art", oneColumn);
    if (!opened.ok()) return 0;
    Article* a = opened->get();
    Pix view = gWindow;
    view.height = height;
    if (!a->setWindow(view).ok()) return 0;
    a->home();
    for (int i = 0; i < 4; i++) a->pageDown();
    a->lineDown();
    a->lineUp();
    a->pageUp();
    a->end();
    if (a->scrollToFraction(static_cast<float>(data[1]) / 255.0f)) a->applyScrollTarget();
    a->position();
    a->selectLink(a->firstVisibleLink());
    a->selectLink(a->lastVisibleLink());
    // The last step: its error, like any other, only ends the input.
    (void)a->pixScrollUpdate();
    return 0;
}
