// The search: an index of the AUTHOR, TITLE and KEYWORDS tags of the articles named in
// DATA/configs/search.lst, the search box in which the reader types a query, and the results
// article written for it.
#pragma once
#include "gfx/gfx.h"

namespace Search {
// Loads the box picture and DATA/configs/search.txt and builds the index; fatal on broken files.
void start();
// One frame of search mode: reads the typed keys, edits the query, and on Enter writes the results
// article, puts its name into articlePath (1024 bytes) and sets searchMode to 0. Always draws the
// box and the query into screen.
void frame(char* articlePath, int& searchMode, Pix& screen);
// Frees the box picture and the index.
void stop();
// 1 when needle occurs in text ignoring ASCII letter case; 0 when either is null or empty.
int contains(const char* text, const char* needle);
}  // namespace Search
