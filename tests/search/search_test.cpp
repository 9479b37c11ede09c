/*
 * Follows a search from the listed articles to the results article, then checks its parts alone.
 * Search::start reads the settings, the box picture, the list and each listed article, so a test
 * writes those files first. The first frame opens the box, later frames take keys, and Enter
 * writes the article, puts its name in path and ends search mode. What the box and the index hold
 * is read through searchState(), which the tests share, so the fixture stops the search after each
 * one. The later tests call the text matcher, the article indexer and the title cleaner directly,
 * and the last one checks the scripted key states all of this relies on.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "article/Article.h"
#include "article/TextLine.h"
#include "base/debug.h"
#include "searchFixture.h"
#include "support/errorText.h"

namespace {

// One result as the article holds it, with the line end in front and a blank behind, so several
// results are joined by plain concatenation.
std::string found(const char* name, int score) {
    return std::string("\nFound: <#LINK:ART:") + name + "#>" + name + "<#ENDL#> with score " + std::to_string(score) +
           " ";
}

// The complete text expected of a results article. shownQuery is the query as the file spells it,
// the 3 files are those of writeMagazine, and count is the number of articles found, not the sum
// of their scores.
std::string article(const std::string& shownQuery, const std::string& results, int count) {
    return "Skimmer engine generated file ! <#HLINE#> \nYou searched for: \n<#COLOR:FF00#>" + shownQuery +
           "\n<#COLOR:FFFFFF#>Results of this search are below (from 3 files):\n\n" + results + "\n\nFound total " +
           std::to_string(count) + " results!\nThats all ...\n\n";
}

std::string resultsFor(const char* query) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    Search::writeResults(out, query);
    // The memory stream sets text and size for good only when it is flushed or closed, so it is
    // closed before they are read. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

// Starts each test with the three articles of writeMagazine indexed and the box not yet open. A
// test's first frame() opens it, and only keys held after that frame count.
class SearchBoxTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        writeMagazine();
        EXPECT_EQ(messageOf(Search::start()), "");
    }

    // One frame of search mode on the screen.
    // The message of its error, "" when it went well.
    std::string frame() { return messageOf(Search::frame(path, searchMode, screen)); }
    // Types text one character a frame (the box must be open).
    void type(const std::string& text) {
        for (char c : text) {
            // The key is not released here: the frame that takes a character also marks its key as
            // up. That is why a doubled letter is typed twice and no letter repeats by itself.
            hold(uint8_t(c));
            EXPECT_EQ(frame(), "");
        }
    }
    std::string query() const { return searchState().query; }

    char path[1024] = {};
    int searchMode = 1;
};

TEST_F(SearchBoxTest, IndexKeepsTheListNewestFirstWithCleanedTitles) {
    SearchState& s = searchState();
    EXPECT_EQ(s.indexedCount, 3);
    EXPECT_EQ(s.searchBoxX, 10);
    EXPECT_EQ(s.queryY, 40);
    std::vector<std::string> names;
    for (const SearchEntry* e = s.entries; e; e = e->next) names.push_back(e->name);
    // Each article goes in front of those before it, so the last one listed comes first. The names
    // also show where a list line ends: the CR after b.art and the tab with the word after c.art
    // are gone.
    EXPECT_EQ(names, (std::vector<std::string>{"DATA/arts/c.art", "DATA/arts/b.art", "DATA/arts/a.art"}));
    const SearchEntry* c = s.entries;
    EXPECT_STREQ(c->title, "RIVERSIDE");
    EXPECT_STREQ(c->keywords, "boats");
    // c.art has no author tag, and that leaves a null pointer, not an empty text.
    EXPECT_EQ(c->author, nullptr);
    EXPECT_STREQ(c->next->title, "Hello");
    // The title is logged after cleaning: the file has "\b Hello".
    EXPECT_TRUE(logContains("Indexing: [Hello]"));
    EXPECT_TRUE(logContains("Indexing: [river, delta]"));
}

TEST_F(SearchBoxTest, ResultsArticleScoresEachSearchedTextInListOrder) {
    struct Case {
        const char* what;
        const char* query;
        std::string results;
        int count;
    };
    // Each text that holds the query adds one to the score: "river" is in the title, author and
    // keywords of a.art, so 3, but only in the title of c.art, so 1. A small t:, a: or k: limits
    // the search to one text, and an empty query finds nothing.
    const Case cases[] = {
        {"all three texts", "river", found("DATA/arts/c.art", 1) + found("DATA/arts/a.art", 3), 2},
        {"title only, any letter case", "t:RiVeR", found("DATA/arts/c.art", 1) + found("DATA/arts/a.art", 1), 2},
        {"author only", "a:bob", found("DATA/arts/b.art", 1), 1},
        {"keywords only", "k:boat", found("DATA/arts/c.art", 1), 1},
        {"the cleaned title", "hello", found("DATA/arts/b.art", 1), 1},
        {"a prefix with nothing after it", "a:", "", 0},
        {"the empty query", "", "", 0},
        {"a prefix in capitals is text", "T:river", "", 0},
        {"nothing matches", "ocean", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resultsFor(c.query), article(c.query, c.results, c.count));
    }
}

TEST_F(SearchBoxTest, EnterWritesNumberedArticlesAndEndsSearchMode) {
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(keyboard->captureMode, 1);
    type("river");
    EXPECT_EQ(searchMode, 1);
    hold(SDLK_RETURN);
    EXPECT_EQ(frame(), "");
    release(SDLK_RETURN);
    EXPECT_EQ(searchMode, 0);
    // Ending the search also gives the keyboard back from capture mode, which the first frame had
    // switched on.
    EXPECT_EQ(keyboard->captureMode, 0);
    EXPECT_STREQ(path, "DATA/search/search_0.art");
    // The article is named DATA/search/search_0.art but lies in the current folder, because with
    // an empty data.rs the names are loose files.
    EXPECT_EQ(readFile("search_0.art"), article("river", found("DATA/arts/c.art", 1) + found("DATA/arts/a.art", 3), 2));

    // The next search starts with an empty box and writes the next number.
    searchMode = 1;
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(query(), "");
    // Return is pressed after the opening frame, since that frame clears whatever is down; held
    // earlier it would be lost.
    hold(SDLK_RETURN);
    EXPECT_EQ(frame(), "");
    EXPECT_STREQ(path, "DATA/search/search_1.art");
    EXPECT_EQ(readFile("search_1.art"), article("", "", 0));
}

TEST_F(SearchBoxTest, TypingTakesOneKeyAFrameWithTheShiftedForms) {
    struct Case {
        const char* what;
        std::string keys;
        bool shift;
        std::string query;
    };
    const Case cases[] = {
        {"plain keys", "a1-/`", false, "a1-/`"},
        {"shift turns digits and marks, not letters", "a1-/`5[;',.\\", true, "a!_?~%{:\"<>|"},
        {"keys with no shifted form stay", "!<#", true, "!<#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks the box as closed, so the next frame opens it anew with an empty query and no
        // results article has to be written between cases.
        searchState().searchActive = 0;
        EXPECT_EQ(frame(), "");
        // Unlike the typed keys, Shift is not used up by a frame, so one press lasts for the whole
        // text.
        if (c.shift) hold(SDLK_RSHIFT);
        type(c.keys);
        release(SDLK_RSHIFT);
        EXPECT_EQ(query(), c.query);
    }
}

TEST_F(SearchBoxTest, KeysDownTogetherTypeInTableOrderOnePerFrame) {
    EXPECT_EQ(frame(), "");
    // They are pressed in the order z, 0, blank but typed as blank, 0, z, so the order of pressing
    // has no influence.
    for (int sym : {'z', '0', ' '}) hold(sym);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(query(), " ");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");
    // All three keys are used up by now, so this fourth frame must add nothing.
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(query(), " 0z");
}

TEST_F(SearchBoxTest, QueryKeepsSixtyCharactersAndHeldBackspaceTakesOneAFrame) {
    EXPECT_EQ(frame(), "");
    type(std::string(61, 'x'));
    // The 61st key still gets its frame but leaves the query as it is.
    EXPECT_EQ(query(), std::string(60, 'x'));
    EXPECT_EQ(searchState().queryLength, 60);

    hold(SDLK_BACKSPACE);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");
    // Backspace stays down after it is taken, unlike a character key: two frames bring 60
    // characters down to 58.
    EXPECT_EQ(query(), std::string(58, 'x'));
    // Far more frames than the 58 characters left, so the length has to stop at 0 and not go below
    // it; the q typed afterwards then lands at the start.
    for (int i = 0; i < 70; ++i) frame();
    EXPECT_EQ(query(), "");
    EXPECT_EQ(searchState().queryLength, 0);
    release(SDLK_BACKSPACE);
    type("q");
    EXPECT_EQ(query(), "q");
}

TEST_F(SearchBoxTest, FirstFrameForgetsKeysHeldBeforeTheBoxOpened) {
    hold('f');
    EXPECT_EQ(frame(), "");
    // Without the clearing, a key still down from before would become the first character of the
    // query.
    EXPECT_EQ(query(), "");
    EXPECT_EQ(kwKeyState()['f'], 0);
}

TEST_F(SearchBoxTest, BoxIsDrawnKeyedAndTheQueryInGreen) {
    // The ground is neither black nor red, so the box's transparent pixel can be told from a drawn
    // one: the pixel at x = 11 must keep 0x123456.
    std::fill(screen.pixels, screen.pixels + 640 * 480, 0x123456u);
    EXPECT_EQ(frame(), "");
    type("ab?");
    EXPECT_EQ(screen.pixels[20 * 640 + 10], 0xFF0000u);
    EXPECT_EQ(screen.pixels[20 * 640 + 11], 0x123456u);
    // Reading text back needs a black screen, because textAt counts any nonzero pixel as ink and
    // would find it everywhere on the earlier ground.
    std::fill(screen.pixels, screen.pixels + 640 * 480, 0u);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(textAt(screen, 30, 40, 3), "ab?");
    EXPECT_EQ(screen.pixels[(40 - 12) * 640 + 30 + 1], 0xFF00u);  // 'a' = 0x61: its second column is inked
}

TEST_F(SearchBoxTest, TypedTagOpeningShowsAsTypedAndOpensNoTag) {
    EXPECT_EQ(frame(), "");
    type("a<#b<#");
    EXPECT_EQ(textAt(screen, 30, 40, 6), "a<#b<#");
    hold(SDLK_RETURN);
    EXPECT_EQ(frame(), "");
    const std::string written = readFile("search_0.art");
    // In the file each '<' of the query is followed by the colour tag already in force, which
    // parts it from its '#' and changes nothing on the page. So a<#b<# becomes a<, tag, #b<, tag,
    // #.
    EXPECT_NE(written.find("<#COLOR:FF00#>a<<#COLOR:FF00#>#b<<#COLOR:FF00#>#\n"), std::string::npos);

    // The reader opens the article and shows the query on one line exactly as it was typed.
    auto resultsHolder = orFatal(Article::open(path, 0));
    Article& results = *resultsHolder;
    std::vector<std::string> lines;
    for (const TextLine* l = results.lines; l; l = l->next) {
        std::string text;
        // The added colour tags can split the line into several runs, so their texts are joined
        // before the comparison.
        for (const TextRun* r = l->runs; r; r = r->next) text += r->text;
        lines.push_back(text);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a<#b<#"), lines.end());
}

TEST_F(SearchBoxTest, ResultsArticleThatCannotBeMadeIsFatal) {
    // A folder that already has the article's name keeps the file from being opened for writing.
    mkdir("search_0.art", 0700);
    EXPECT_EQ(frame(), "");
    hold(SDLK_RETURN);
    EXPECT_EQ(frame(), "Internal error !");
    EXPECT_TRUE(logContains("Cannot scan [DATA/search/search_0.art] for search engine!"));
}

TEST_F(SearchBoxTest, ResultsArticleCutShortIsFatalAndRemoved) {
    // Opened, but every write fails: the article would be cut short.
    ASSERT_EQ(symlink("/dev/full", "search_0.art"), 0);
    EXPECT_EQ(frame(), "");
    hold(SDLK_RETURN);
    EXPECT_EQ(frame(), "Internal error !");
    EXPECT_TRUE(logContains("Cannot scan [DATA/search/search_0.art] for search engine!"));
    struct stat st;
    // lstat looks at the name itself and not at what a link leads to, so this holds only if
    // search_0.art is gone from the folder.
    EXPECT_NE(lstat("search_0.art", &st), 0);
}

TEST(SearchContains, IgnoresAsciiCaseAndRefusesMissingTexts) {
    struct Case {
        const char* what;
        const char* text;
        const char* needle;
        int result;
    };
    // The bytes 0xC4 and 0xE4 differ by 0x20 just as an ASCII capital and its small letter do, so
    // folding by that bit alone would wrongly match them. An empty needle gives 0, where strstr
    // would report a match.
    const Case cases[] = {
        {"inside", "The River Delta", "rIVER", 1},
        {"at the end", "delta", "TA", 1},
        {"the whole text", "abc", "ABC", 1},
        {"longer than the text", "ab", "abc", 0},
        {"a partial match before the match", "rirriver", "river", 1},
        {"bytes above ASCII compare exactly", "\xc4x", "\xe4x", 0},
        {"no text", nullptr, "a", 0},
        {"no needle", "a", nullptr, 0},
        {"empty text", "", "a", 0},
        {"empty needle", "a", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Search::contains(c.text, c.needle), c.result);
    }
}

// The block-wise matcher of the index against the plain one, over texts of every length around the
// block size with the needle at every place, in both letter cases, cut short or behind a NUL.
TEST(SearchContains, IndexTextsMatchAsPlainTexts) {
    // A fixed seed gives the same texts on every run, so a failing round can be repeated.
    uint32_t seed = 7;
    // The comma makes the lambda return the second part: 15 bits from the upper half of the new
    // seed, 0 to 32767. The lowest bits of such a generator repeat after a few steps and are left
    // out.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    // The marks @ [ ` { stand directly beside the letter ranges, and @ with ` and [ with { differ
    // by 0x20 as letter cases do, so case folding that reaches one too far shows up. The last two
    // bytes lie above ASCII.
    const char alphabet[] = "aAbB zZ@[`{\x80\xe1";
    for (int round = 0; round < 4000; ++round) {
        std::string text(next() % 40, ' ');
        for (char& c : text) c = alphabet[next() % (sizeof alphabet - 1)];
        // The needle is one to four characters from a random place in the text, fewer where the
        // text ends, so without the changes below it must be found.
        std::string needle = text.empty() ? "a" : text.substr(next() % text.size(), 1 + next() % 4);
        // Turns a letter into its other case, which must still match, and @ into `, which must not
        // count as the same. A blank becomes NUL, so the needle then reads as empty and both
        // matchers have to refuse it.
        if (round % 3 == 0) needle[0] = char(needle[0] ^ 0x20);
        if (round % 5 == 0) needle += "b";
        SCOPED_TRACE(text + " / " + needle);
        char* copy = Search::copyIndexText(text.data(), text.size());
        // The index matcher is given its needle in small letters already, while the plain one
        // folds the case itself.
        EXPECT_EQ(Search::containsInIndexText(copy, Search::lowerCase(needle.c_str()).c_str()),
                  Search::contains(text.c_str(), needle.c_str()));
        Search::freeIndexText(copy);
    }
    EXPECT_EQ(Search::containsInIndexText(nullptr, "a"), 0);
}

// Tests the indexing of single articles without Search::start, so a test owns the texts it gets
// and has to release them itself.
class SearchIndexTest : public SearchTest {
protected:
    // Indexes one article holding text.
    SearchEntry index(const std::string& text) {
        writeFile("x.art", text);
        SearchEntry entry;
        // The name points to a literal, so release() frees the three texts and leaves the name
        // alone.
        entry.name = const_cast<char*>("DATA/arts/x.art");
        EXPECT_EQ(messageOf(Search::indexArticle(entry)), "");
        return entry;
    }
    // Keeps a null text apart from an empty one, which would print as nothing.
    static std::string show(const char* text) { return text ? text : "(unset)"; }
    // Within this class the name hides the fixture's release of a key.
    static void release(SearchEntry& e) {
        Search::freeIndexText(e.title);
        Search::freeIndexText(e.author);
        Search::freeIndexText(e.keywords);
    }
};

TEST_F(SearchIndexTest, TagsGiveTheFirstNonEmptyTextOfEachKind) {
    struct Case {
        const char* what;
        std::string text;
        std::string title, author, keywords;
    };
    const std::string longText(5000, 'w');
    // Once a kind has its text, later tags of that kind are not looked at, so a second title
    // without an END does no harm there; the same tag for a kind still unset stops with "Broken
    // !". The long cases have texts of 4000 and 5000 characters on one line.
    const Case cases[] = {
        {"all three on one line", "<#AUTHOR#>A<#END#><#TITLE#>T<#END#><#KEYWORDS#>K<#END#>\n", "T", "A", "K"},
        {"a later tag of a set kind is text", "<#TITLE#>one<#END#> <#TITLE#>two<#END#>\n", "one", "(unset)", "(unset)"},
        {"an empty text lets a later tag set it", "<#AUTHOR#><#END#>\n<#AUTHOR#>late<#END#>\n", "(unset)", "late",
         "(unset)"},
        {"tag names are matched in their case", "<#title#>t<#END#><#Author#>a<#END#>\n", "(unset)", "(unset)",
         "(unset)"},
        {"the text stops at the first END", "<#KEYWORDS#>a<#END#>b<#END#>\n", "(unset)", "(unset)", "a"},
        {"a broken tag of a set kind is text", "<#TITLE#>t<#END#><#TITLE#>no end\n", "t", "(unset)", "(unset)"},
        {"other tags in the text stay", "<#AUTHOR#><#BOLD#>x<#END#>\n", "(unset)", "<#BOLD#>x", "(unset)"},
        {"texts longer than a line buffer", "<#TITLE#>" + std::string(4000, 'v') + "<#END#>\n" + longText + "\n",
         std::string(4000, 'v'), "(unset)", "(unset)"},
        {"a file without a line end", "<#AUTHOR#>last<#END#>", "(unset)", "last", "(unset)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchEntry e = index(c.text);
        EXPECT_EQ(show(e.title), c.title);
        EXPECT_EQ(show(e.author), c.author);
        EXPECT_EQ(show(e.keywords), c.keywords);
        release(e);
    }
}

TEST_F(SearchIndexTest, TitlesLoseTheirColourEscapes) {
    struct Case {
        const char* what;
        const char* title;
        const char* cleaned;
    };
    const Case cases[] = {
        {"an escape before the text", "\\b Hello", "Hello"},
        {"a doubled backslash", "a\\\\b", "a\\b"},
        {"escapes between words", "\\FF00 Big \\FFFFFF River", "Big River"},
        {"an escape without a blank runs to the end", "Sea\\FF0000", "Sea"},
        {"a backslash before a blank", "x\\ y", "xy"},
        {"a lone backslash at the end", "z\\", "z"},
        {"three backslashes", "\\\\\\1 q", "\\q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string title = c.title;
        Search::cleanTitle(title.data());
        // The cleaning works in place and ends the text earlier with a NUL; the string's own size
        // does not change, so the comparison is made on C strings.
        EXPECT_STREQ(title.c_str(), c.cleaned);
    }
}

TEST_F(SearchIndexTest, BrokenFilesStopWithTheirMessages) {
    using namespace std::string_literals;
    using Bytes = std::optional<std::string>;  // nullopt: the file is missing
    struct Case {
        const char* what;
        Bytes config, list, art;
        const char* message;
    };
    const Bytes config = "1 2 3 4", list = "DATA/arts/a.art\n", art = "<#TITLE#>River<#END#>\n";
    // The END has to stand on the tag's own line, and a CR or a NUL before it cuts the line short
    // just as a line end does. The s suffix keeps the whole literal, which would otherwise stop at
    // that NUL.
    const Case cases[] = {
        {"no configuration", std::nullopt, list, art, "Cannot open search config file !"},
        {"three numbers", "1 2 3"s, list, art, "Error while scaning search config file !"},
        {"a word for a number", "1 2 x 4"s, list, art, "Error while scaning search config file !"},
        {"no list", config, std::nullopt, art, "Cannot open search list !"},
        {"a listed article missing", config, "DATA/arts/a.art\nDATA/arts/none.art\n"s, art, "Cannot open artFile !"},
        {"an empty list line", config, "DATA/arts/a.art\n\n"s, art, "Cannot open artFile !"},
        {"a text without its END", config, list, "<#TITLE#>River\n"s, "Broken !"},
        {"END on the next line", config, list, "<#AUTHOR#>Ann\n<#END#>\n"s, "Broken !"},
        {"a CR before the END", config, list, "<#KEYWORDS#>k\r<#END#>\n"s, "Broken !"},
        {"a NUL before the END", config, list, "<#KEYWORDS#>k\0<#END#>\n"s, "Broken !"},
    };
    // The picture is good in all cases, so the failure comes from one of the three text files.
    writePng("search.png", 1, 1, {0xFFFFFF});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<const char*, const Bytes*> files[] = {
            {"search.txt", &c.config}, {"search.lst", &c.list}, {"a.art", &c.art}};
        // All three files are written or removed for each case, so nothing of the previous case is
        // left.
        for (const auto& [name, bytes] : files) {
            if (*bytes)
                writeFile(name, **bytes);
            else
                std::remove(name);
        }
        EXPECT_EQ(messageOf(Search::start()), c.message);
        // This also covers the case where a.art was already indexed when the second listed article
        // could not be opened.
        EXPECT_EQ(searchState().entries, nullptr) << "a failed start holds nothing";
        EXPECT_EQ(searchState().box.raw, nullptr);
    }
}

TEST(KeyStateSeam, ScriptedArrayIsSetAndClearedByKeySymbol) {
    useScriptedKeyState(true);
    setScriptedKey(SDLK_a, 1);
    setScriptedKey(SDLK_F1, 1);
    // -1 and SDLK_LAST lie just outside the key symbols; the checks that follow show that the two
    // keys set before keep their state.
    setScriptedKey(-1, 1);
    setScriptedKey(SDLK_LAST, 1);
    EXPECT_EQ(kwKeyState()[SDLK_a], 1);
    clearKeyState(SDLK_a);
    EXPECT_EQ(kwKeyState()[SDLK_a], 0);
    // Clearing one key leaves the others down.
    EXPECT_EQ(kwKeyState()[SDLK_F1], 1);
    clearAllKeyStates();
    EXPECT_EQ(kwKeyState()[SDLK_F1], 0);
    setScriptedKey(SDLK_b, 1);
    useScriptedKeyState(true);  // switching on again starts with every key up
    EXPECT_EQ(kwKeyState()[SDLK_b], 0);
    // Switched off again, so that tests run later in the same process do not find the scripted
    // keys still in use.
    useScriptedKeyState(false);
}

}  // namespace
