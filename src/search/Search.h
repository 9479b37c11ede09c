// The search: an index of the AUTHOR, TITLE and KEYWORDS tags of the articles named in
// DATA/configs/search.lst, the search box in which the reader types a query, and the results
// article written for it.
#pragma once
#include "base/Error.h"
#include "base/ServiceScope.h"
#include "gfx/gfx.h"

namespace Search {
// Loads the box picture and DATA/configs/search.txt and builds the index. Errors: "Cannot open
// search config file !", "Error while scaning search config file !" and those of the index; a
// failed start holds nothing.
Status start();
// One frame of search mode: reads the typed keys, edits the query, and on Enter writes the results
// article, puts its name into articlePath (1024 bytes) and sets searchMode to 0. Always draws the
// box and the query into screen. "Internal error !" when the results article cannot be written.
Status frame(char* articlePath, int& searchMode, Pix& screen);
// Frees the box picture and the index.
void stop();
// 1 when needle occurs in text ignoring ASCII letter case; 0 when either is null or empty.
int contains(const char* text, const char* needle);
}  // namespace Search

// The search for the length of a scope: Search::start, and Search::stop when the scope ends.
using SearchScope = ServiceScope<Search::start, Search::stop>;
