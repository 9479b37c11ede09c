/*
 * Keeps entries last in, first out. The depth is both their number and the next free index, so
 * each bound is checked before the array is touched.
 */
#include "engine/ArticleStack.h"

#include "base/debug.h"

void ArticleStack::push(const ArticleStackEntry& entry) {
    if (depth >= ARTICLE_STACK_SIZE) KW_FATAL("Article stack overflow !");
    entries[depth] = entry;
    KW_LOG("Pushed with scroll %i %i ", entry.scrollA, entry.scrollB);
    ++depth;
}

ArticleStackEntry ArticleStack::pop() {
    if (depth <= 0) KW_FATAL("Article stack underflow !");
    // Lowered first, since the newest entry sits just below the old depth.
    --depth;
    const ArticleStackEntry& entry = entries[depth];
    KW_LOG("Poped with scroll %i %i ", entry.scrollA, entry.scrollB);
    return entry;
}
