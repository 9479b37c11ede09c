/*
 * Gives article tests a controlled environment and turns a finished layout into values they can
 * compare. Text goes through a file on disk into an Article, which can then be given the shared
 * screen picture as its window. The dump helpers only read the article's linked lines and runs.
 */
#include "articleFixture.h"

#include <cstdio>

#include "resfs/ResourceFile.h"
#include "base/clock.h"

namespace {
uint32_t gNow = 0;
uint32_t testClock() { return gNow; }
}  // namespace

void setTestClock(uint32_t ms) {
    gNow = ms;
    setClock(testClock);
}

void ArticleTest::SetUp() {
    writeFile("data.rs", "");
    setTestClock(1000);
}

void ArticleTest::TearDown() {
    stopTestFonts();
    // Tests that never open a window leave screen without pixels, so there is nothing to free.
    if (screen.raw) freePix(screen);
    ResourceFile::close();
    setClock(nullptr);
}

std::unique_ptr<Article> ArticleTest::load(const std::string& text, int oneColumn) {
    writeFile("a.art", text);
    return std::make_unique<Article>("DATA/a.art", oneColumn);
}

std::unique_ptr<Article> ArticleTest::loadInWindow(const std::string& text, int width, int height, int oneColumn) {
    auto article = load(text, oneColumn);
    if (screen.raw) freePix(screen);
    createPix(screen, width, height);
    clearRect(0, 0, 0, width, height, screen, CLEAR_SOLID, 1.0f);
    article->setWindow(screen);
    return article;
}

std::vector<const TextLine*> linesMade(const Article& article) {
    std::vector<const TextLine*> out;
    // The list starts with the newest line, so inserting at the front restores the order of
    // making.
    for (const TextLine* l = article.lines; l; l = l->next) out.insert(out.begin(), l);
    return out;
}

std::string describe(const TextLine* line) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%i,%i,%i,%i:", line->x, line->y, line->width, line->height);
    std::string s = buf;
    for (const TextRun* r = line->runs; r; r = r->next) {
        std::snprintf(buf, sizeof buf, " %i,%i,%i,%i,%i'", r->x, r->y, r->width, r->height, r->justifyMode);
        s += buf;
        s += r->text;
        s += "'";
        // Six characters are kept, whatever the size of the number: 188.571429 becomes 188.57 and
        // 2.000000 becomes 2.0000.
        if (r->letterSpacing != 0) s += "ls" + std::to_string(r->letterSpacing).substr(0, 6);
        if (r->wordSpacing != 0) s += "ws" + std::to_string(r->wordSpacing).substr(0, 6);
    }
    return s;
}

std::vector<std::string> describeAll(const Article& article) {
    std::vector<std::string> out;
    for (const TextLine* l : linesMade(article)) out.push_back(describe(l));
    return out;
}

std::vector<int> pageTopsOf(const Article& article) {
    return std::vector<int>(article.pageTops, article.pageTops + article.pageCount);
}
