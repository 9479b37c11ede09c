#include "articleWalk.h"

#include <deque>

std::set<std::string, FileNameLess> reachableArticles(
    const std::vector<std::string>& starts,
    const std::function<std::vector<std::string>(const std::string&)>& linksOf) {
    std::set<std::string, FileNameLess> seen;
    std::deque<std::string> queue;
    for (const std::string& start : starts)
        if (seen.insert(start).second) queue.push_back(start);
    while (!queue.empty()) {
        const std::string next = queue.front();
        queue.pop_front();
        for (const std::string& target : linksOf(next))
            if (seen.insert(target).second) queue.push_back(target);
    }
    return seen;
}
