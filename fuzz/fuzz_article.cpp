// Fuzz target: an article from the input is parsed, laid out, linked, divided into pages and
// scrolled through, in a magazine folder made at start-up (fixed font, one TrueType face that also
// serves as the fallback face, one picture). A fatal error, which ends the reader, ends the input.
#include <cstdint>
#include <new>
#include <string>

#include "article/Article.h"
#include "base/debug.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "harness.h"
#include "base/debug.h"

namespace {
Pix gWindow;
Article* gArticle = nullptr;  // the input's article once it opened (a failed open frees itself)

// p.png: 2 x 2 pixels, red and green in each row.
constexpr uint32_t PICTURE[] = {0xff0000, 0x00ff00, 0xff0000, 0x00ff00};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    fuzzWritePng("p.png", 2, 2, 0, PICTURE);
    if (!fuzzCopyFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "arial.ttf")) return 1;
    kwPixLoaderInit();
    fuzzLoadFixedFont();
    fontPool = new FontPool;
    orFatal(fontPool->addFont("DATA/fonts/arial.ttf"));
    createPix(gWindow, 640, 400);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the window height and the one-column setting.
    int height = 40 + data[0] % 8 * 60;
    int oneColumn = data[1] & 1;
    if (!fuzzWriteFile("f.art", std::string(reinterpret_cast<const char*>(data + 2), size - 2))) return 0;
    fuzzInputStarts();
    if (setjmp(fuzzEscape)) {
        // Every list of the article is whole at any moment, so what it already holds can be freed.
        // The glyph sets the font pool cached during the input stay in use, so the input's left
        // blocks are not freed. Closing the file-access layer also forgets the lock the pool's face
        // took at start-up; the pool lives to the end of the run and never gives it back.
        delete gArticle;
        gArticle = nullptr;
        fuzzCleanUpAfterEscape();
        return 0;
    }
    Article* a = gArticle = orFatal(Article::open("DATA/f.art", oneColumn)).release();
    Pix view = gWindow;
    view.height = height;
    orFatal(a->setWindow(view));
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
    orFatal(a->pixScrollUpdate());
    delete a;
    gArticle = nullptr;
    return 0;
}
