// The search: its start and stop, the index of the listed articles, the matching and the results
// article. The search box itself (keys and drawing) is in searchFrame.cpp.
#include "search/Search.h"

#include <cstring>
#include <string>

#include "base/debug.h"
#include "gfx/pixload.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"
#include "search/searchIndex.h"

namespace {

constexpr int ARTICLE_LINE_SIZE = 4096;

constexpr char AUTHOR_TAG[] = "<#AUTHOR#>";
constexpr char TITLE_TAG[] = "<#TITLE#>";
constexpr char KEYWORDS_TAG[] = "<#KEYWORDS#>";
constexpr char END_TAG[] = "<#END#>";

SearchState gState;

template <size_t N>
bool startsWith(const char* text, const char (&tag)[N]) {
    return std::strncmp(text, tag, N - 1) == 0;
}

// The text from start up to the next "<#END#>" of the line goes into field (which stays unset when
// the text is empty); returns the position after the "<#END#>", or null when the line ends first
// (the article is broken).
const char* takeText(const char* start, char*& field, bool isTitle) {
    const char* p = start;
    for (;;) {
        p += std::strcspn(p, "<\r\n");
        if (*p != '<') return nullptr;
        if (startsWith(p, END_TAG)) break;
        ++p;
    }
    if (p > start) {
        field = Search::copyIndexText(start, size_t(p - start));
        if (isTitle) Search::cleanTitle(field);
        KW_LOG("Indexing: [%s]", field);
    }
    return p + sizeof END_TAG - 1;
}

// Scans one line up to its CR, LF or end for the three tags whose texts are still unset; false when
// a tag's text runs past the line's end.
bool scanLine(const char* line, SearchEntry& entry) {
    const char* p = line;
    for (;;) {
        p += std::strcspn(p, "<\r\n");
        if (*p != '<') return true;
        if (!entry.author && startsWith(p, AUTHOR_TAG)) {
            p = takeText(p + sizeof AUTHOR_TAG - 1, entry.author, false);
        } else if (!entry.title && startsWith(p, TITLE_TAG)) {
            p = takeText(p + sizeof TITLE_TAG - 1, entry.title, true);
        } else if (!entry.keywords && startsWith(p, KEYWORDS_TAG)) {
            p = takeText(p + sizeof KEYWORDS_TAG - 1, entry.keywords, false);
        } else {
            ++p;
        }
        if (!p) return false;
    }
}

// The query as the article shows it: each "<#" becomes "<", a tag that sets the query's own
// colour again, and "#", so the reader sees what he typed and the parser never sees a tag in it.
void writeQuery(FILE* out, const char* query) {
    for (const char* p = query; *p;) {
        const char* tag = std::strstr(p, "<#");
        size_t plain = tag ? size_t(tag - p) + 1 : std::strlen(p);
        std::fwrite(p, 1, plain, out);
        p += plain;
        if (tag) std::fputs("<#COLOR:FF00#>", out);
    }
}

}  // namespace

SearchState& searchState() { return gState; }

namespace Search {

Status start() {
    // The box goes to the state only once the search has started, so that a failed start holds nothing.
    PixHolder box;
    KW_TRY(loadPix("DATA/panels/search.png", &box.pix));
    {
        Expected<LockedPath> path = LockedPath::lock("DATA/configs/search.txt");
        if (!path.ok()) return path.takeError();
        FileHandle f = FileHandle::open(path->path(), "rb");
        if (!f) return KW_ERROR("Cannot open search config file !");
        int read =
            std::fscanf(f.get(), "%i %i %i %i", &gState.searchBoxX, &gState.searchBoxY, &gState.queryX, &gState.queryY);
        f.reset();
        path->release();
        if (read != 4) return KW_ERROR("Error while scaning search config file !");
    }
    if (Status built = buildIndex(); !built.ok()) {
        freeIndex();
        return built;
    }
    gState.box = box.release();
    return {};
}

void stop() {
    freePix(gState.box);
    freeIndex();
    gState = SearchState{};
}

int contains(const char* text, const char* needle) {
    if (!needle || !*needle) return 0;
    return containsLowered(text, lowerCase(needle).c_str());
}

Status buildIndex() {
    Expected<LockedPath> path = LockedPath::lock("DATA/configs/search.lst");
    if (!path.ok()) return path.takeError();
    FileHandle list = FileHandle::open(path->path(), "rb");
    if (!list) return KW_ERROR("Cannot open search list !");
    char line[CONFIG_LINE_SIZE];
    while (readCutLine(list.get(), line)) {
        // On the list before it is indexed, so that whatever a broken article leaves is freed with it.
        auto* entry = new SearchEntry;
        entry->name = copyIndexText(line, std::strlen(line));
        entry->next = gState.entries;
        gState.entries = entry;
        gState.indexedCount++;
        KW_TRY(indexArticle(*entry));
    }
    return {};
}

Status indexArticle(SearchEntry& entry) {
    Expected<LockedPath> path = LockedPath::lock(entry.name);
    if (!path.ok()) return path.takeError();
    FileHandle f = FileHandle::open(path->path(), "rb");
    if (!f) return KW_ERROR("Cannot open artFile !");
    char line[ARTICLE_LINE_SIZE];
    // Once all three texts are set, nothing further in the file can change or break the entry.
    while ((!entry.author || !entry.title || !entry.keywords) && std::fgets(line, sizeof line, f.get()))
        if (!scanLine(line, entry)) return KW_ERROR("Broken !");
    return {};
}

void cleanTitle(char* title) {
    char* out = title;
    const char* in = title;
    while (*in) {
        if (*in != '\\') {
            *out++ = *in++;
        } else if (in[1] == '\\') {
            *out++ = '\\';
            in += 2;
        } else {
            const char* blank = std::strchr(in + 1, ' ');
            in = blank ? blank + 1 : in + std::strlen(in);
        }
    }
    *out = '\0';
}

void freeIndex() {
    while (SearchEntry* entry = gState.entries) {
        gState.entries = entry->next;
        freeIndexText(entry->name);
        freeIndexText(entry->title);
        freeIndexText(entry->author);
        freeIndexText(entry->keywords);
        delete entry;
    }
    gState.indexedCount = 0;
}

int writeResults(FILE* out, const char* query) {
    std::fputs("Skimmer engine generated file ! <#HLINE#> \n", out);
    std::fputs("You searched for: \n<#COLOR:FF00#>", out);
    writeQuery(out, query);
    std::fprintf(out, "\n<#COLOR:FFFFFF#>Results of this search are below (from %i files):\n\n", gState.indexedCount);

    // "a:", "t:" and "k:" search one text with the rest of the query; anything else all three.
    bool inAuthor = true, inTitle = true, inKeywords = true;
    const char* needle = query;
    if (query[0] && query[1] == ':' && (query[0] == 'a' || query[0] == 't' || query[0] == 'k')) {
        inAuthor = query[0] == 'a';
        inTitle = query[0] == 't';
        inKeywords = query[0] == 'k';
        needle = query + 2;
    }
    // The needle is put in lower case once for every entry's texts.
    const std::string lowered = lowerCase(needle);
    int found = 0;
    for (const SearchEntry* e = gState.entries; e && !lowered.empty(); e = e->next) {
        int score = (inTitle ? containsInIndexText(e->title, lowered.c_str()) : 0) +
                    (inAuthor ? containsInIndexText(e->author, lowered.c_str()) : 0) +
                    (inKeywords ? containsInIndexText(e->keywords, lowered.c_str()) : 0);
        if (score > 0) {
            // "\nFound: <#LINK:ART:%s#>%s<#ENDL#> with score %i ", in pieces: a search writes many.
            std::fputs("\nFound: <#LINK:ART:", out);
            std::fputs(e->name, out);
            std::fputs("#>", out);
            std::fputs(e->name, out);
            std::fputs("<#ENDL#> with score ", out);
            std::fputc('0' + score, out);
            std::fputc(' ', out);
            found++;
        }
    }
    std::fprintf(out, "\n\nFound total %i results!", found);
    std::fputs("\nThats all ...\n\n", out);
    return found;
}

Status writeResultsArticle(const char* path, const char* query) {
    Expected<LockedPath> file = LockedPath::lockForWriting(path);
    if (!file.ok()) return file.takeError();
    FileHandle out = FileHandle::open(file->path(), "wb");
    const bool opened = bool(out);
    bool written = false;
    if (opened) {
        writeResults(out.get(), query);
        written = !std::ferror(out.get());
        // A results article cut short would be opened as if whole.
        if (!out.close()) written = false;
    }
    const std::string name = file->path();
    file->release();
    if (!written) {
        if (opened) std::remove(name.c_str());  // nothing may open what was cut short
        KW_LOG("Cannot scan [%s] for search engine!", path);
        return KW_ERROR("Internal error !");
    }
    return {};
}

char shiftedChar(char c) {
    static constexpr char PAIRS[][2] = {{'`', '~'}, {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'},
                                        {'6', '^'}, {'7', '&'}, {'8', '*'}, {'9', '('}, {'0', ')'},  {'-', '_'},
                                        {'=', '+'}, {'[', '{'}, {']', '}'}, {';', ':'}, {'\'', '"'}, {'\\', '|'},
                                        {',', '<'}, {'.', '>'}, {'/', '?'}};
    for (const auto& pair : PAIRS)
        if (pair[0] == c) return pair[1];
    return 0;
}

}  // namespace Search
