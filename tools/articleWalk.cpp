/*
 * Collects the names reachable from the starts. The walk hands out each name once, so articles
 * that link to each other in a circle still let it end.
 */
#include "articleWalk.h"

std::set<std::string, FileNameLess> reachableArticles(
    const std::vector<std::string>& starts,
    const std::function<std::vector<std::string>(const std::string&)>& linksOf) {
    ArticleWalk<int> walk;
    for (const std::string& start : starts) walk.add(start, 0);
    std::set<std::string, FileNameLess> reached;
    for (ArticleWalk<int>::Pending next; walk.next(next);) {
        reached.insert(next.name);
        for (const std::string& target : linksOf(next.name)) walk.add(target, 0);
    }
    return reached;
}
