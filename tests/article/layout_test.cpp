// Line layout with the fixed font (8 x 16 cells), so that every number can be checked by hand.
#include <gtest/gtest.h>

#include "articleFixture.h"

namespace {

struct LayoutCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // every line in the order made, the closing line last
};

class LayoutTest : public ArticleTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, LinesAndRuns) {
    auto article = load(GetParam().text);
    EXPECT_EQ(describeAll(*article), GetParam().lines);
}

const LayoutCase CASES[] = {
    {"NoBreakRunsPastTheLimit", std::string(50, 'a') + "\n",
     {"0,0,400,16: 0,16,400,16,0'" + std::string(50, 'a') + "'", "0,36,1,1:"}},
    // Available width 320 - 8 = 312 fits 39 characters; the break takes the last space at an
    // index below 39, so the space at 39 is out of reach.
    {"BreakBeforeCharacter39", "<#ABREAK_ON#>\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbb cccccccccc\n",
     {"0,0,240,16: 0,16,240,16,0'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'", "0,16,152,16: 0,32,152,16,0'bbbbbbbb cccccccccc'", "0,52,1,1:"}},
    {"ThreePiecesJustifiedButTheLast", "<#ABREAK_ON1#>\n" + [] { std::string s; for (int i = 0; i < 10; i++) s += "aaaaaaaaa "; return s; }() + "\n",
     {"0,0,320,16: 0,16,320,16,1'aaaaaaaaa aaaaaaaaa aaaaaaaaa'ws44.000", "0,16,320,16: 0,32,320,16,1'aaaaaaaaa aaaaaaaaa aaaaaaaaa'ws44.000",
      "0,32,312,16: 0,48,312,16,0'aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa'", "0,68,1,1:"}},
    {"ShortWordMovesWhole", "<#ABREAK_ON#>\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<#ENDJ#>yyyyyyyyyyyy\n",
     {"0,0,264,16: 0,16,264,16,0'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'", "0,16,96,16: 0,32,96,16,0'yyyyyyyyyyyy'", "0,52,1,1:"}},
    {"LongWordIsCut", "<#ABREAK_ON#>\nxxxxxxxxxxxxxxxxxxxx<#ENDJ#>yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\n",
     {"0,0,320,16: 0,16,160,16,0'xxxxxxxxxxxxxxxxxxxx' 160,16,160,16,0'yyyyyyyyyyyyyyyyyyyy'", "0,16,80,16: 0,32,80,16,0'yyyyyyyyyy'", "0,52,1,1:"}},
    {"CutLeavingNothingEndsTheSegment", "<#ABREAK_ON#>\nxxxxxxxxxxxxxxxxxxxx<#ENDJ#>yyyyyyyyyyyyyyyyyyyy<#ENDJ#>zz\n",
     {"0,0,320,16: 0,16,160,16,0'xxxxxxxxxxxxxxxxxxxx' 160,16,160,16,0'yyyyyyyyyyyyyyyyyyyy'", "0,16,16,16: 0,32,16,16,0'zz'", "0,52,1,1:"}},
    {"SegmentWhenLineIsFull", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<#ABREAK_ON#>ab\n",
     {"0,0,320,16: 0,16,320,16,0'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'", "0,16,16,16: 0,32,16,16,0'ab'", "0,52,1,1:"}},
    // A line opened for a word that then moves whole to the next line stays, empty.
    {"LineOpenedAndBrokenAtOnceStaysEmpty", "<#ABREAK_ON#>\n<#GOTO:+300:0#>yyyyyyyyyyyy\n",
     {"300,0,0,0:", "0,0,96,16: 0,16,96,16,0'yyyyyyyyyyyy'", "0,36,1,1:"}},
    {"GotoRelativeXStaysOnTheLine", "ab<#GOTO:+40:0#>cd\n",
     {"0,0,32,16: 0,16,16,16,0'ab' 56,16,16,16,0'cd'", "0,36,1,1:"}},
    {"GotoRelativeXWithRelativeZeroY", "ab<#GOTO:+40:+0#>cd\n",
     {"0,0,32,16: 0,16,16,16,0'ab' 56,16,16,16,0'cd'", "0,36,1,1:"}},
    {"GotoAbsoluteXContinuesOnTheSameRow", "ab<#GOTO:40:+0#>cd\n",
     {"0,0,16,16: 0,16,16,16,0'ab'", "40,0,16,16: 40,16,16,16,0'cd'", "0,36,1,1:"}},
    {"GotoAtLineEndMovesAndAddsABlankLine", "ab<#GOTO:0:100#>\nef\n",
     {"0,0,16,16: 0,16,16,16,0'ab'", "0,116,16,16: 0,132,16,16,0'ef'", "0,152,1,1:"}},
    {"GotoRelativeYFromTheLineTop", "ab<#GOTO:+8:+20#>cd\n",
     {"0,0,16,16: 0,16,16,16,0'ab'", "24,20,16,16: 24,36,16,16,0'cd'", "0,56,1,1:"}},
    {"HlineAlone", "<#HLINE#>\nabc\n", {"0,24,24,16: 0,40,24,16,0'abc'", "0,60,1,1:"}},
    {"HlineAfterText", "ab<#HLINE#>cd\n",
     {"0,0,16,16: 0,16,16,16,0'ab'", "0,24,16,16: 0,40,16,16,0'cd'", "0,60,1,1:"}},
    {"EmptyAndTabOnlyLines", "\n\t\t\nabc\n",
     {"0,0,8,16: 0,16,0,0,0''", "0,32,24,16: 0,48,24,16,0'abc'", "0,68,1,1:"}},
    {"TagsOnlyAddNoSpaceButATrailingSpaceDoes", "<#BOLD#>\n<#BOLD#> \nabc\n",
     {"0,0,8,16: 0,16,0,0,0''", "0,16,24,16: 0,32,24,16,0'abc'", "0,52,1,1:"}},
    {"LastLineWithoutLineEndIsTrimmed", "ab  ", {"0,0,16,16: 0,16,16,16,0'ab'", "0,36,1,1:"}},
    {"TabsBecomeEightSpaces", "a\tb\n", {"0,0,80,16: 0,16,80,16,0'a        b'", "0,36,1,1:"}},
    // The last run has no space: its share of the slack is lost.
    {"JustifySingleWordRunLosesItsShare", "<#JUSTIFY1#>aa bb<#COLOR:FF#>cc\n",
     {"0,0,320,16: 0,16,228,16,1'aa bb'ws188.57 228,16,16,16,1'cc'", "0,36,1,1:"}},
    {"SlackOfOnePixelIsLeftAlone", "<#JLIMIT:41#><#JUSTIFY1#>a bbb\n",
     {"0,0,40,16: 0,16,40,16,1'a bbb'", "0,36,1,1:"}},
    {"SlackOfTwoPixelsIsShared", "<#JLIMIT:42#><#JUSTIFY1#>a bbb\n",
     {"0,0,42,16: 0,16,42,16,1'a bbb'ws2.0000", "0,36,1,1:"}},
    {"OnlyRunsAfterTheLastUnjustifiedOne", "<#JUSTIFY1#>aa bb<#ENDJ#>cc<#JUSTIFY2#>dd ee\n",
     {"0,0,320,16: 0,16,40,16,1'aa bb' 40,16,16,16,0'cc' 56,16,264,16,2'dd ee'ls56.000", "0,36,1,1:"}},
    {"GroupOfZeroWidthIsLeftAlone", "<#JUSTIFY2#> \n", {"0,0,8,16: 0,16,0,0,2''", "0,36,1,1:"}},
    // The line ended by the break gets the break mode (2) and is justified; the paragraph's last
    // line keeps mode 0.
    {"BreakModeOnlyOnLinesEndedByABreak", "<#ABREAK_ON2#>\nxxxxxxxxxxxxxxxxxxxx<#ENDJ#>yyyy yyyyyyyyyyyyyyyyyyyyyyyyy\n",
     {"0,0,320,16: 0,16,266,16,2'xxxxxxxxxxxxxxxxxxxx'ls5.6140 266,16,53,16,2'yyyy'ls7.1111",
      "0,16,200,16: 0,32,200,16,0'yyyyyyyyyyyyyyyyyyyyyyyyy'", "0,52,1,1:"}},
};

INSTANTIATE_TEST_SUITE_P(Fixed, LayoutTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
