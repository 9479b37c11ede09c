// The walk from article to article along their ART: links, as a reader can follow them: the
// check and the subcommands that gather a magazine's articles share it.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/debug.h"

// DATA/ names in the order of the file layer's rule, so that names it takes for one file are one
// key: letter case ignored, '/' and '\' alike.
struct FileNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return fnamecmp(a.c_str(), b.c_str()) < 0; }
};

// Every article reachable from `starts` (these included), where linksOf names the ART: targets of
// one article; each article is asked once.
std::set<std::string, FileNameLess> reachableArticles(
    const std::vector<std::string>& starts, const std::function<std::vector<std::string>(const std::string&)>& linksOf);
