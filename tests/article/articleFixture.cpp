/*
 * Supports the article tests: it writes article text to a file, opens it through the resource
 * path, lays it out on a picture in memory and turns the result into strings to compare. SetUp and
 * TearDown bracket each test with a hand-set clock and the release of shared state. The line
 * helpers read the article's linked lists without changing them.
 */
#include "articleFixture.h"

#include <cstdio>

#include "base/clock.h"
#include "base/debug.h"
#include "resfs/ResourceFile.h"

namespace {
uint32_t gNow = 0;
uint32_t testClock() { return gNow; }
}  // namespace

// Time stands still between calls: testClock returns gNow until a test sets another value.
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
    // A test that made no screen leaves raw null, so there is nothing to free.
    if (screen.raw) freePix(screen);
    ResourceFile::close();
    setClock(nullptr);
}

Expected<std::unique_ptr<Article>> ArticleTest::open(const std::string& text, int oneColumn) {
    writeFile("a.art", text);
    return Article::open("DATA/a.art", oneColumn);
}

// Success gives the text "opened", so a test expecting an error shows a plain mismatch when the
// article loads.
std::string ArticleTest::openError(const std::string& text, int oneColumn) {
    Expected<std::unique_ptr<Article>> article = open(text, oneColumn);
    return article.ok() ? "opened" : article.error().message;
}

std::unique_ptr<Article> ArticleTest::load(const std::string& text, int oneColumn) {
    return orFatal(open(text, oneColumn));
}

void ArticleTest::makeScreen(int width, int height) {
    if (screen.raw) freePix(screen);
    createPix(screen, width, height);
    clearRect(0, 0, 0, width, height, screen, CLEAR_SOLID, 1.0f);
}

std::unique_ptr<Article> ArticleTest::loadInWindow(const std::string& text, int width, int height, int oneColumn) {
    auto article = load(text, oneColumn);
    makeScreen(width, height);
    orFatal(article->setWindow(screen));
    return article;
}

std::vector<const TextLine*> linesMade(const Article& article) {
    std::vector<const TextLine*> out;
    // Inserting at the front reverses the list: links C, B, A come out as A, B, C.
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
        // Six characters are kept, sign and point included: 1.5 gives "ls1.5000" and -0.25 gives
        // "ls-0.250". Zero spacing adds nothing.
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

std::string messageOf(Status status) { return status.ok() ? "ok" : status.error().message; }

std::vector<int> pageTopsOf(const Article& article) {
    return std::vector<int>(article.pageTops, article.pageTops + article.pageCount);
}
