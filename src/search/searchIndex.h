// The search's own state, its index of articles and the writer of the results article. The
// reader's search box and the editors' tool share them, so both write the same article for the
// same query.
#pragma once
#include <cstdio>

#include "gfx/gfx.h"

constexpr int ARTICLE_NAME_SIZE = 1024;  // an article name holds 1023 characters at most
constexpr int QUERY_LIMIT = 60;          // characters the reader can type into the box

// One indexed article. A text that its article does not give (or gives empty) stays null.
struct SearchEntry {
    char name[ARTICLE_NAME_SIZE] = {};  // DATA/ name from the search list
    char* title = nullptr;              // cleaned of its colour escapes
    char* author = nullptr;
    char* keywords = nullptr;
    SearchEntry* next = nullptr;
};

struct SearchState {
    SearchEntry* entries = nullptr;  // newest first: the last line of the list leads
    int indexedCount = 0;
    int searchBoxX = 0;
    int searchBoxY = 0;
    int queryX = 0;
    int queryY = 0;
    char query[QUERY_LIMIT + 1] = {};
    int queryLength = 0;
    int searchActive = 0;   // the box has been set up for the present search
    int resultCounter = 0;  // results articles written in this run
    Pix box;                // the search box picture
};

// The one state of the running program.
SearchState& searchState();

namespace Search {
// Reads DATA/configs/search.lst and indexes every listed article, each entry put at the head of
// the list. Fatal "Cannot open search list !", "Cannot open artFile !" or "Broken !".
void buildIndex();
// Reads the AUTHOR, TITLE and KEYWORDS texts of entry.name into the entry; fatal as buildIndex.
void indexArticle(SearchEntry& entry);
// Removes the colour escapes from a title in place: "\\" is one backslash, a backslash before
// anything else goes with everything up to and including the next blank.
void cleanTitle(char* title);
// Frees every entry with its texts and empties the index.
void freeIndex();

// Writes the whole results article for query (any length, any bytes) over the index to out and
// returns the number of articles found. A "<#" typed into the query is written so that it shows
// as typed without opening a tag.
int writeResults(FILE* out, const char* query);
// Writes the results article to the file the file-access layer gives for path. When it cannot be
// made: logs "Cannot scan [path] for search engine!" and stops with "Internal error !".
void writeResultsArticle(const char* path, const char* query);

// The stored form of a character typed with shift down; 0 when shift leaves it alone.
char shiftedChar(char c);
}  // namespace Search
