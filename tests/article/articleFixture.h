// Shared set-up of the article tests: a fresh folder with an empty data.rs (so every DATA/ name is
// its bare file name), articles written from strings, readable dumps of the layout and a clock the
// test turns by hand. Pictures and fonts come from the shared fixtures; a test that starts the
// test fonts has them stopped after it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article/Article.h"
#include "base/Error.h"
#include "support/TestDir.h"
#include "support/fixturePictures.h"
#include "support/literal.h"
#include "support/testFonts.h"

class ArticleTest : public InTempDir {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text to a.art and opens it as DATA/a.art: the article, or the error it stopped with.
    Expected<std::unique_ptr<Article>> open(const std::string& text, int oneColumn = 0);
    // The message of the error that opening text stops with; "opened" when it opens.
    std::string openError(const std::string& text, int oneColumn = 0);
    // open, with a failure as the fatal stop.
    std::unique_ptr<Article> load(const std::string& text, int oneColumn = 0);
    // A solid `screen` of the given size, made anew.
    void makeScreen(int width, int height);
    // load, then setWindow with a view of the given size over `screen`.
    std::unique_ptr<Article> loadInWindow(const std::string& text, int width, int height, int oneColumn = 0);

    Pix screen;
};

// The lines in the order they were made (the closing line last).
std::vector<const TextLine*> linesMade(const Article& article);
// "x,y,w,h:" then each run as " x,y,w,h,mode'text'" plus "ls…"/"ws…" when it has spacing.
std::string describe(const TextLine* line);
std::vector<std::string> describeAll(const Article& article);
std::vector<int> pageTopsOf(const Article& article);
// The message of a failed step; "ok" when it succeeded.
std::string messageOf(Status status);

// The program clock, set by the test.
void setTestClock(uint32_t ms);
