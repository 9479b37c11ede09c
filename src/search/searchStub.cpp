// Stand-in until the search and the ideal-article page land.
#include "search/IdealPage.h"
#include "search/Search.h"

namespace Search {
void start() {}
void frame(char*, int& searchMode, Pix&) { searchMode = 0; }
void stop() {}
int contains(const char*, const char*) { return 0; }
}  // namespace Search

namespace IdealPage {
void start(int) {}
void frame(Pix&) {}
int finished() { return 1; }
}  // namespace IdealPage
