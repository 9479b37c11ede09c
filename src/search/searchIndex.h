// The search's own state, its index of articles and the writer of the results article. The
// reader's search box and the editors' tool share them, so both write the same article for the
// same query.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "base/Error.h"
#include "gfx/gfx.h"

constexpr int ARTICLE_NAME_SIZE = 1024;  // an article name holds 1023 characters at most
constexpr int QUERY_LIMIT = 60;          // characters the reader can type into the box

// One indexed article: every text is its own block, so the entries a search walks lie close
// together. A text that its article does not give (or gives empty) stays null.
// Every text comes from copyIndexText.
struct SearchEntry {
    char* name = nullptr;   // DATA/ name from the search list, 1023 characters at most
    char* title = nullptr;  // cleaned of its colour escapes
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
// the list. Errors: "Cannot open search list !", "Cannot open artFile !" or "Broken !" (a tag's
// text running past its line); the entries made so far stay on the list (freeIndex frees them).
Status buildIndex();
// Reads the AUTHOR, TITLE and KEYWORDS texts of entry.name into the entry; errors as buildIndex.
Status indexArticle(SearchEntry& entry);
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
// made: logs "Cannot scan [path] for search engine!" and hands back "Internal error !".
Status writeResultsArticle(const char* path, const char* query);

// The index's texts: a copy of length bytes of text, terminated and zero padded to whole 16-byte
// blocks (freed with freeIndexText, which takes null too).
char* copyIndexText(const char* text, size_t length);
void freeIndexText(char* text);
// ASCII lower case of text.
std::string lowerCase(const char* text);
// Search::contains for a needle already in lower case: 1 when it occurs in text ignoring ASCII
// letter case; 0 for a null text or an empty needle.
int containsLowered(const char* text, const char* needle);
// The same for a text made by copyIndexText, a block at a time.
int containsInIndexText(const char* text, const char* needle);

// The stored form of a character typed with shift down; 0 when shift leaves it alone.
char shiftedChar(char c);
}  // namespace Search
