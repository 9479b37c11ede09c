// The articles the reader can reach: the roots (the index, help, the main menu, the search list)
// and then every ART: target, breadth-first in the order of first mention, each name once. The
// check walks it to load every article, the export to convert them in that order.
#pragma once
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/debug.h"
#include "engine/EngineState.h"
#include "engine/viewer.h"

// A link target's parameter exactly as the viewer takes it from the hovered target: the text
// after its four-character kind, up to ":ALT:", cut at the viewer's buffer.
inline std::string linkParamOf(const char* target) {
    copyText(theEngine.hoverText, TARGET_BUFFER, target);
    return extractLinkParam();
}

// DATA/ names in the order of the file layer's rule, so that names it takes for one file are one
// key: letter case ignored, '/' and '\' alike.
struct FileNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return fnamecmp(a.c_str(), b.c_str()) < 0; }
};

// `From` says what leads to an article (the check's file and line).
template <typename From>
class ArticleWalk {
public:
    struct Pending {
        std::string name;
        From from;
    };

    // Queues `name` unless it was queued before (letter case ignored, '/' and '\' alike, as the
    // file layer takes names).
    void add(const std::string& name, const From& from) {
        if (seen_.insert(name).second) queue_.push_back({name, from});
    }
    // The target of a link in the article `current`: an ART: link to another article is queued.
    void follow(const char* target, const std::string& current, const From& from) {
        if (std::string(target).compare(0, 4, "ART:") != 0) return;
        std::string param = linkParamOf(target);
        if (param != current) add(param, from);
    }
    // How many articles were queued so far, taken ones included.
    size_t queued() const { return seen_.size(); }
    // The next article of the walk; false once every queued one was taken.
    bool next(Pending& out) {
        if (queue_.empty()) return false;
        out = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }

private:
    std::deque<Pending> queue_;
    std::set<std::string, FileNameLess> seen_;
};

// Every article reachable from `starts` (these included), where linksOf names the ART: targets of
// one article; each article is asked once.
std::set<std::string, FileNameLess> reachableArticles(
    const std::vector<std::string>& starts, const std::function<std::vector<std::string>(const std::string&)>& linksOf);
