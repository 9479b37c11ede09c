/*
 * A bounded last-in, first-out stack: depth counts the entries and indexes the next free slot.
 */
#include "engine/ArticleStack.h"

#include "base/debug.h"

Status ArticleStack::push(const ArticleStackEntry& entry) {
    if (depth >= ARTICLE_STACK_SIZE) return KW_ERROR("Article stack overflow !");
    entries[depth] = entry;
    KW_LOG("Pushed with scroll %i %i ", entry.scrollA, entry.scrollB);
    ++depth;
    return {};
}

Expected<ArticleStackEntry> ArticleStack::pop() {
    if (depth <= 0) return KW_ERROR("Article stack underflow !");
    // Lowered first, so that it indexes the newest entry: with 3 held, slot 2.
    --depth;
    const ArticleStackEntry& entry = entries[depth];
    KW_LOG("Poped with scroll %i %i ", entry.scrollA, entry.scrollB);
    return entry;
}
