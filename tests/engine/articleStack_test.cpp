// The viewer's history: 128 entries, newest last; a push onto a full one and a pop from an empty
// one are errors that leave the history as it was.
#include <gtest/gtest.h>

#include "engine/ArticleStack.h"

TEST(ArticleStackTest, AFullOrEmptyHistoryReportsItsErrorAndStaysAsItWas) {
    ArticleStack stack;
    Expected<ArticleStackEntry> none = stack.pop();
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().message, "Article stack underflow !");
    EXPECT_EQ(stack.depth, 0);
    for (int i = 0; i < ARTICLE_STACK_SIZE; ++i) {
        ArticleStackEntry entry;
        entry.scrollA = i;
        ASSERT_TRUE(stack.push(entry).ok()) << i;
    }
    Status full = stack.push(ArticleStackEntry{});
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error().message, "Article stack overflow !");
    EXPECT_EQ(stack.depth, ARTICLE_STACK_SIZE);
    Expected<ArticleStackEntry> last = stack.pop();
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last->scrollA, ARTICLE_STACK_SIZE - 1);  // newest out first
}
