// quillwort-tool render NAME OUT.png [--width W] [--height H] [--one-column] [--page N]: draws the
// article NAME as the reader would (black background, text at x 0), after N page-downs, into a PNG:
// an editor's preview of an article.
#include <memory>

#include "ToolCommand.h"
#include "article/Article.h"
#include "articleSession.h"
#include "base/debug.h"
#include "engine/ReaderServices.h"

namespace {

int runRender(int argc, char** argv) {
    ArticleOptions options;
    if (!parseArticleOptions(argc, argv, true, true, options)) return usageError("render");
    ReaderServices services;
    orFatal(services.startFonts());
    auto article = orFatal(Article::open(options.name, options.oneColumn));
    Pix view;
    createPix(view, options.width, options.height);
    orFatal(article->setWindow(view));
    article->setMouse(-1, 0);
    // The first draw shows the first page; the page-downs follow it as the reader's keys would.
    article->draw(0, 1, 0, 0);
    for (int i = 0; i < options.page; i++) article->pageDown();
    clearRect(0, 0, 0, view.width, view.height, view, CLEAR_SOLID, 1.0f);
    orFatal(article->pixScrollUpdate());
    article->draw(0, 1, 1, 1);
    orFatal(writePngFile(options.out, view));
    article.reset();
    freePix(view);
    return 0;
}

ToolCommand cmd{"render", "NAME OUT.png [--width W] [--height H] [--one-column] [--page N]", runRender};

}  // namespace
