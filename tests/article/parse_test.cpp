// The markup: tag matching, argument reading, the article-wide settings tags make, and every
// message of a broken article.
#include <gtest/gtest.h>

#include "articleFixture.h"
#include "base/debug.h"
#include "resfs/LockedPath.h"

namespace {

using ParseTest = ArticleTest;

// Needs an article that made at least one line, since front() of an empty list is undefined.
const TextRun* firstRun(const Article& a) { return linesMade(a).front()->runs; }

TEST_F(ParseTest, ColoursAndNumbersReadLikeFormattedInput) {
    // The 0x prefix is optional, and the third spelling shows that a leading space is skipped and
    // reading stops at the first character that is no hex digit: " ff00zz" reads as ff00, the same
    // 0xFF00 as the others.
    for (const char* tag : {"<#COLOR:0x00FF00#>", "<#COLOR:00FF00#>", "<#COLOR: ff00zz#>"}) {
        auto a = load(std::string(tag) + "a\n");
        EXPECT_EQ(firstRun(*a)->colour, 0xFF00u) << tag;
    }
    auto a = load("<#ACLC:FF0000#><#VISLC:0x123#>a\n");
    EXPECT_EQ(a->activeLinkColour, 0xFF0000);
    EXPECT_EQ(a->visitedLinkColour, 0x123);
    // A GOTO x of 010 is octal.
    auto b = load("<#GOTO:010:+0#>a\n");
    EXPECT_EQ(linesMade(*b).front()->x, 8);
}

TEST_F(ParseTest, TagsMatchByPrefixInTableOrder) {
    // AA_ONWARDS matches on its prefix AA_ON and turns antialiasing on. The lower-case tag and the
    // one with a space after "<#" match nothing, so c and d keep 1, yet each still starts a run of
    // its own, which is why four values are expected.
    auto a = load("<#AA_OFF#>a<#AA_ONWARDS#>b<#aa_off#>c<# AA_OFF#>d\n");
    std::vector<int> antialias;
    for (const TextRun* r = firstRun(*a); r; r = r->next) antialias.push_back(r->antialias);
    EXPECT_EQ(antialias, (std::vector<int>{0, 1, 1, 1}));
    // ABREAK_ON#> is not ABREAK_ON1#>: no break mode 1 on a broken line.
    auto b = load("<#ABREAK_ON#>\n" + std::string(30, 'a') + " " + std::string(20, 'b') + "\n");
    // The text is 51 characters, 408 pixels at 8 each, so it is too wide for one line. Only a
    // broken line can show whether the mode was set.
    EXPECT_EQ(firstRun(*b)->justifyMode, 0);
}

TEST_F(ParseTest, TitleIsTheAltTextWithItsColourEscapesResolved) {
    auto a = load("<#COLOR:FF#><#AA_OFF#><#TITLE#>ab \\FF00 cd\\\\e\\<#END#><#AUTHOR#>me<#END#>x\n");
    ASSERT_NE(a->altText, nullptr);
    // The space that ends the escape \FF00 is swallowed with it, a double backslash gives one, and
    // a lone backslash at the end is dropped.
    EXPECT_STREQ(a->altText, "ab cd\\e");
    EXPECT_EQ(a->altColour, 0xFF);
    EXPECT_EQ(a->altAntialias, 0);
    // One colour for each of the 7 characters of altText: "ab " keeps the colour set before the
    // title, "cd\e" has the escape's.
    std::vector<int> colours(a->altColours, a->altColours + 7);
    EXPECT_EQ(colours, (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF00, 0xFF00, 0xFF00, 0xFF00}));
    // The log gets the title as written, with its escapes unresolved.
    EXPECT_TRUE(logContains("ART_TITLE: ab \\FF00 cd\\\\e\\"));
    EXPECT_TRUE(logContains("ART_AUTHOR: me"));
    auto b = load("a\n");
    EXPECT_EQ(b->altText, nullptr);
    EXPECT_EQ(b->altColour, -1);
}

TEST_F(ParseTest, ManualOverloadDecidesColumnsLimitAndScrollFlags) {
    const std::string overload = "<#ENABLE_MANUAL_OVERLOAD#>";
    const std::string tags = "<#COLUMNS#><#JLIMIT:300:600#><#SCROLL:1:1:1:1:0:0:0:1#>x\n";
    // The second JLIMIT value and the second group of four SCROLL values apply only when the
    // overload tag and one-column mode come together. Either alone leaves two pages, limit 300 and
    // the first group. doubleStep is 1 in both groups, so it stays 1 throughout.
    struct Case {
        bool withOverload;
        int oneColumn;
        int twoPage, limit, lineScroll, doubleStep;
    } cases[] = {{true, 1, 0, 600, 0, 1}, {true, 0, 1, 300, 1, 1}, {false, 1, 1, 300, 1, 1}};
    for (const Case& c : cases) {
        auto a = load((c.withOverload ? overload : "") + tags, c.oneColumn);
        EXPECT_EQ(a->twoPage, c.twoPage);
        EXPECT_EQ(firstRun(*a)->limit, c.limit);
        EXPECT_EQ(a->lineScroll, c.lineScroll);
        EXPECT_EQ(a->doubleStep, c.doubleStep);
        // The flag records the tag alone, whatever the column mode.
        EXPECT_EQ(a->manualOverload, c.withOverload ? 1 : 0);
    }
    auto a = load("<#SCROLL:0:1:0:1#>x\n");
    EXPECT_EQ(std::vector<int>({a->lineScroll, a->pageScroll, a->singleStep, a->doubleStep}),
              std::vector<int>({0, 1, 0, 1}));
}

TEST_F(ParseTest, FlineResolvesAgainstTheCursorAndHlineSpansTheLimit) {
    // "ab" leaves the cursor at x 16, so +4 gives 20, while 100 without a sign is taken as it
    // stands. HLINE runs from 0 to the JLIMIT of 200 in the colour set just before it.
    auto a = load("ab<#FLINE:+4:100:-2:+30#><#COLOR:FF00#><#JLIMIT:200#><#HLINE#>\n");
    std::vector<std::vector<int>> strokes;
    // The list holds the newest stroke first, so each is inserted at the front to get back the
    // order of the text.
    for (const LineStroke* s = a->strokes; s; s = s->next)
        strokes.insert(strokes.begin(), {s->x1, s->x2, s->y1, s->y2, s->colour});
    EXPECT_EQ(strokes, (std::vector<std::vector<int>>{{20, 100, -2, 30, 0xFFFFFF}, {0, 200, 20, 20, 0xFF00}}));
}

struct BadArticle {
    std::string text;
    std::string message;
};

TEST_F(ParseTest, BrokenArticlesFailWithTheirMessage) {
    // A tag that matches nothing, such as <#bold#>, still counts as coming before the overload
    // tag. An argument's separator must come before the tag's "#>": the ":4" after it in the FLINE
    // case does not complete the tag.
    const BadArticle cases[] = {
        {"<#BOLD#><#ENABLE_MANUAL_OVERLOAD#>\n", "<#ENABLE_MANUAL_OVERLOAD#> Must be parsed as first !"},
        {"<#bold#><#ENABLE_MANUAL_OVERLOAD#>\n", "<#ENABLE_MANUAL_OVERLOAD#> Must be parsed as first !"},
        {"<#TITLE#>abc\n<#END#>\n", "Error in <#TITLE#> token !"},
        {"<#AUTHOR#>abc\r<#END#>\n", "Error in <#AUTHOR#> token !"},
        {"<#KEYWORDS#>abc", "Error in <#KEYWORDS#> token !"},
        {"<#FACENAME:abc\n", "Unexpected end of token !"},
        {"<#LINK:ART:x\n", "Unexpected end of token !"},
        {"<#SIZE:8 16#>\n", "Unexpected end of token !"},
        {"<#GOTO:8#>\n", "Unexpected end of token !"},
        {"<#PICLINK:a.png#>\n", "Unexpected end of token !"},
        {"<#PICLINK:a.png:b.png:ART:x\n", "Unexpected end of token !"},
        {"<#FLINE:1:2:3#>:4\n", "Unexpected end of token !"},
        {"<#COLOR:zz#>\n", "Error inside token !"},
        {"<#SIZE:x:16#>\n", "Error inside token !"},
        {"<#GOTO:+y:0#>\n", "Error inside token !"},
        {"<#FLINE:1:2:3:q#>\n", "Error inside token !"},
        {"<#JLIMIT:#>\n", "Error inside token !"},
        {"<#SIZE:1:16#>\n", "Fontsize -> Out of range !"},
        {"<#SIZE:16:0#>\n", "Fontsize -> Out of range !"},
        {"<#SCROLL:1:2:1:1#>\n", "Unexpected value !"},
        {"<#SCROLL:1:1:1#>\n", "Unexpected value !"},
        {"<#JLIMIT:1#>\n", "JLIMIT -> invalid value !"},
        {"<#BOLD\n", "Unexpected end of tag !"},
        {"<#whatever\n", "Unexpected end of tag !"},
        {"<#ABREAK_ON#><#GOTO:320:+0#>text\n", "Internal script error! (CursorPosition >= JustificationLimit)"},
        {"<#PICTURE:p.png*3#>\n", "Cannot scan pix scroll values!"},
        {"<#PICTURE:#>\n", "Internal error!"},
        {"<#PICTURE:missing.png#>\n", "Cannot load [missing.png] !"},
    };
    for (const BadArticle& c : cases) {
        SCOPED_TRACE(c.text);
        // Counted anew for each case, so that a leak is reported under the article that caused it.
        int liveBefore = debugLiveBlocks();
        EXPECT_EQ(openError(c.text), c.message);
        // The failed open freed what it had made and closed the article file.
        EXPECT_EQ(debugLiveBlocks(), liveBefore);
        EXPECT_TRUE(openReadStreams().empty());
    }
    Expected<std::unique_ptr<Article>> none = Article::open("DATA/none.art", 0);
    ASSERT_FALSE(none.ok());
    // The message names the file without its folder.
    EXPECT_EQ(none.error().message, "Cannot open none.art file !");
}

TEST_F(ParseTest, AFailedOpenLogsNothingAfterItsErrorAndWritesNoHistory) {
    // The broken article fails after its first link: its clean-up must neither log (the error's
    // own line comes next, where the reader stops) nor append to the links history.
    load("a\n");  // opens the resource file, which logs on its first use
    // Taken after the load above, so that only lines logged by the failing open are compared.
    std::vector<std::string> before = logMessages();
    EXPECT_EQ(openError("<#LINK:ART:x#>a<#ENDL#>\n<#SIZE:1:16#>\n"), "Fontsize -> Out of range !");
    std::vector<std::string> after = logMessages();
    // The error text is handed back to the caller and not logged here, which leaves the parsing
    // line as the only new one.
    EXPECT_EQ(std::vector<std::string>(after.begin() + long(before.size()), after.end()),
              std::vector<std::string>{"Parsing: [DATA/a.art]"});
    EXPECT_FALSE(fileExists("history.tmp"));
}

TEST_F(ParseTest, TabExpansionIsCutAtTheSegmentBuffer) {
    for (const char* tag : {"", "<#BOLD#>"}) {
        auto a = load(std::string(tag) + "a" + std::string(2000, '\t') + "b\n");
        // The expanded tabs fill the segment up to its 9999 bytes, so "b" falls past the cut.
        // Trimming the trailing spaces then leaves just "a".
        const std::string text = firstRun(*a)->text;
        EXPECT_EQ(text.size(), 1u) << tag;  // 9999 bytes, trimmed at the end of the file
        // The width still counts the trimmed spaces: 8 pixels for each of the 9999 characters.
        EXPECT_EQ(linesMade(*a).front()->width, 8 * 9999) << tag;
    }
}

TEST_F(ParseTest, ScrollValuesOfTheSecondGroupAreCheckedOnlyWhenRead) {
    // Without the overload the second group is never read, so its "x" does no harm. The overload
    // in one-column mode below reads that group and fails on its third value.
    auto a = load("<#SCROLL:1:1:1:1:x#>a\n");
    EXPECT_EQ(a->lineScroll, 1);
    EXPECT_EQ(openError("<#ENABLE_MANUAL_OVERLOAD#><#SCROLL:1:1:1:1:0:0:x:0#>a\n", 1), "Unexpected value !");
}

}  // namespace
