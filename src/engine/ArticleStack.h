// The viewer's history: the articles left by navigation, with the scroll state each was left in,
// newest last. 128 entries; a push onto a full history is an error.
#pragma once
#include "base/Error.h"

constexpr int ARTICLE_STACK_SIZE = 128;

struct ArticleStackEntry {
    int scrollA = 0;  // the article's leftTop
    int scrollB = 0;  // its rightOffset
    int selectedLink = 0;
    int freeScrolled = 0;
    char path[1024] = {};
    int oneColumn = 0;  // the column mode it was opened with
};

struct ArticleStack {
    int depth = 0;
    ArticleStackEntry entries[ARTICLE_STACK_SIZE];

    // The error "Article stack overflow !" at depth 128. Logs "Pushed with scroll %i %i ".
    Status push(const ArticleStackEntry& entry);
    // The error "Article stack underflow !" at depth 0. Logs "Poped with scroll %i %i ".
    Expected<ArticleStackEntry> pop();
};
