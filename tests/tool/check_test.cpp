// quillwort-tool check on the fixture magazine, whole and broken in many places at once: every
// problem is one FILE:LINE: line with the reader's message, and the exit status says whether the
// reader would get through.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/fixturePictures.h"
#include "support/settingsFile.h"

namespace {

// What a check that finds nothing ends with, for the fixture magazine.
constexpr const char* PASSED = "check: no problems in 3 panels, 5 articles and 0 tunes";

// The fixture's index ends with a PAN: link whose number does not read: fatal when clicked.
constexpr const char* BAD_PANEL_LINK = "<#LINK:PAN:x#>bad panel<#ENDL#>\n";

// Splitting and sorting frees the tests from the order in which the tool finds problems, so an
// expected list has to stand in byte order, not numeric order: "one.pan:107" sorts before
// "one.pan:16" because '0' is less than '6'. A newline at the end of the output adds no empty
// entry, and empty output gives an empty vector.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Changes only the first occurrence of `from`. When it is absent the ASSERT leaves the file as it
// was, but it returns from this helper alone: the calling test is marked as failed and still runs
// on. ASSERT macros also need the enclosing function to return void.
void replaceInFile(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = readFile(name);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    writeFile(name, text.replace(at, from.size(), to));
}

// The whole file is read back and rewritten, so `text` starts a new line only if the file already
// ends with a newline. The expected positions build on that: index.art without its bad link has 10
// lines, so the first line appended is 11; other.art has 3, so there it is 4.
void appendToFile(const std::string& name, const std::string& text) { writeFile(name, readFile(name) + text); }

// The tests name magazine files by bare name, relative to the working folder, and the tool is run
// from there too, while its messages give the DATA/ names.
class CheckTool : public InTempDir {
protected:
    // The fixture's last index line is a real problem, so it has to go before any test can expect
    // exit status 0 or an exact list of other problems.
    void SetUp() override {
        writeFixtureMagazine();
        replaceInFile("index.art", BAD_PANEL_LINK, "");
    }
    // Runs the check and returns its exit status; the output in `lines`, sorted. `environment`
    // holds NAME=VALUE settings for the run. Under the sanitizers the leak report stays on: an
    // error the check meets gives back everything it held, and a leak fails the run.
    static int check(const std::string& arguments, std::vector<std::string>* lines = nullptr,
                     const std::string& environment = "") {
        // The environment text goes in front of the command, where the shell takes NAME=VALUE as a
        // setting for that one run; an empty string leaves just a leading space. Standard error is
        // merged into the captured text, so a stray message on either stream breaks an exact
        // comparison.
        std::string output;
        int status =
            runCommand(environment + " " + binPath("quillwort-tool") + " check " + arguments + " 2>&1", &output);
        // The vector is replaced, not added to, so a test can pass the same one to several runs.
        if (lines) *lines = sortedLines(output);
        return status;
    }
};

// Runs the same magazine without and with the bad link. The second comparison also shows that the
// closing "no problems" line is not printed once a problem is found.
TEST_F(CheckTool, TheFixtureMagazinePassesAndItsBadPanelLinkIsFound) {
    std::vector<std::string> lines;
    EXPECT_EQ(check("", &lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>{PASSED});
    appendToFile("index.art", BAD_PANEL_LINK);
    EXPECT_EQ(check("", &lines), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"DATA/arts/index.art:11: Invalid pVal value !"});
}

// Each case breaks several places at once and expects all of them from one run, so a check that
// stopped at its first problem would fail here. Position 0 is expected where the message is about
// a file as a whole, such as a picture of the wrong size.
TEST_F(CheckTool, EveryProblemIsOneLineWithTheReadersMessage) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::vector<std::string> expected;  // sorted
    };
    const std::vector<Case> cases = {
        {"settings and key files",
         [] {
             writeSettings(24);
             writeFile("keydefs.cfg", std::string(100, '\0'));
         },
         {"DATA/configs/keydefs.cfg:0: Invalid keydefs file !", "DATA/configs/setup.cfg:0: SetupFile fucked !"}},
        {"every broken face of the font list",
         [] { writeFile("fonts.txt", "DATA/fonts/sans.ttf\nDATA/fonts/none.ttf\n\n"); },
         {"DATA/configs/fonts.txt:2: FreeType: Cannot read TTF !",
          "DATA/configs/fonts.txt:3: FreeType: Cannot read TTF !"}},
        {"a panel's mask and scrollbar knob at their lines, a chain's frame in its own file, a missing panel file, a "
         "short panel file",
         [] {
             // The mask and the knob are both reported in one.pan, the panel file that names them,
             // not under the picture's own name.
             writeFile("mask.gif", "not a gif");
             std::remove("knob.png");
             writeFile("panels.txt", readFile("panels.txt") + "DATA/panels/none.pan\n");
             writeFile("two.pan", "DATA/panels/bg2.png\n20\n");
             writeFile("three.pan", "DATA/panels/bg3.png\n0\n0\n0\n0\n0\n0\n1\n1\nDATA/panels/c.chn\n0\n0\n");
             writeFile("c.chn", "2 100 0 0\nDATA/panels/button.png\nDATA/panels/none.png\n");
         },
         {"DATA/configs/panels.txt:4: Cannot open panel file !",
          "DATA/panels/c.chn:3: Cannot load [DATA/panels/none.png] !",
          "DATA/panels/one.pan:107: Cannot load [DATA/panels/knob.png] !",
          "DATA/panels/one.pan:16: Pix loader error ![GIF]", "DATA/panels/two.pan:3: Parse error !"}},
        {"covers and the plasma map of the wrong size",
         [] {
             // Both pictures can be read; the messages expected are about their size, not about
             // loading.
             writeSolidPng("begcover.png", 320, 200, 0x0000ff);
             writeGif("plasma.gif", 640, 479, std::vector<uint8_t>(640 * 479, 1));
         },
         {"DATA/panels/begcover.png:0: Wrong cover sizes !", "DATA/panels/plasma.gif:0: Wrong plasma file !"}},
        {"articles: a broken tag, a missing article, picture and tune behind links",
         [] {
             appendToFile("other.art", "fine\n<#BOLD\n");
             appendToFile("index.art", "<#LINK:ART:DATA/arts/gone.art#>gone<#ENDL#>\n");
             // Both links share a line, so the two problems differ only in their message, and
             // "Can't" sorts before "Cannot" because the apostrophe is less than 'n'.
             appendToFile("help.art",
                          "<#LINK:PIX:DATA/pix/none.png#>p<#ENDL#> <#LINK:MSX:DATA/msx/none.xm#>m<#ENDL#>\n");
         },
         {"DATA/arts/help.art:3: Can't play the file - open/load/format error (BASS)!",
          "DATA/arts/help.art:3: Cannot load [DATA/pix/none.png] !",
          "DATA/arts/index.art:11: Cannot open gone.art file !", "DATA/arts/other.art:5: Unexpected end of tag !"}},
        {"a missing article that both the search list and a link name, at each of them",
         [] { std::remove("long.art"); },
         {"DATA/arts/index.art:3: Cannot open long.art file !", "DATA/configs/search.lst:2: Cannot open artFile !"}},
        {"search files, module list and the ideal page's settings",
         [] {
             writeFile("search.txt", "1 2 3\n");
             // The AUTHOR tag is put in front without its END, and two separate messages are
             // expected for that same line.
             writeFile("long.art", "<#AUTHOR#>nobody\n" + readFile("long.art"));
             writeFile("msx.txt", "2\n+SILENCE\nDATA/msx/none.xm\n");
             writeFile("iart.cfg", "7 FFFFFF\n");
         },
         {"DATA/arts/long.art:1: Broken !", "DATA/arts/long.art:1: Error in <#AUTHOR#> token !",
          "DATA/configs/iart.cfg:0: Invalid value in Ideal art configuration file !",
          "DATA/configs/msx.txt:3: Can't play the file - open/load/format error (BASS)!",
          "DATA/configs/search.txt:0: Error while scaning search config file !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so each starts by writing the fixture again; a file that
        // stayed broken from an earlier case would add lines to the next one's result.
        writeFixtureMagazine();
        replaceInFile("index.art", BAD_PANEL_LINK, "");
        // The first case writes broken versions of these two files. They are removed so that they
        // cannot show up in later cases, whose lists also show that a magazine without them is
        // accepted. On the first pass there may be nothing to remove, and the result is ignored.
        std::remove("setup.cfg");
        std::remove("keydefs.cfg");
        c.breakIt();
        std::vector<std::string> lines;
        EXPECT_EQ(check("", &lines), 1);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(CheckTool, StrictAddsTheWarningsTheReaderSurvives) {
    appendToFile("index.art", "<#LINK:PAN:5#>far<#ENDL#>\n<#LINK:art:DATA/arts/other.art#>lower case<#ENDL#>\n");
    std::vector<std::string> lines;
    EXPECT_EQ(check("", &lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>{PASSED});
    EXPECT_EQ(check("--strict", &lines), 1);
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators between macro arguments.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "DATA/arts/index.art:11: warning: there is no panel 5 (the link shows panel 2)",
                         "DATA/arts/index.art:12: warning: the link does nothing: [art:DATA/arts/other.art]",
                         "DATA/configs/search.lst:2: warning: the search finds no AUTHOR in DATA/arts/long.art",
                         "DATA/configs/search.lst:2: warning: the search finds no KEYWORDS in DATA/arts/long.art",
                     }));
}

TEST_F(CheckTool, StrictWarnsOfTheMistakesTheReaderShowsWithoutAWord) {
    // The width cases rest on 8 pixels a character. 79 characters are 632 pixels, less than 640,
    // so they cross the edge only because the text starts some way in from the left; 76 are 608
    // and reach the scrollbar at 620 but not the edge. A long text is quoted by its first 30
    // characters and "...".
    const std::string area = "'s article area (640 px)";
    // Builds the warning for one panel. The picture is expected once for each of the three, listed
    // as one, three, two to keep the list sorted.
    auto widePicture = [&](const std::string& panel) {
        return "DATA/arts/other.art:4: warning: the picture DATA/pix/wide.png (900 px wide) reaches past the right "
               "edge of DATA/panels/" +
               panel + ".pan" + area;
    };
    struct Case {
        const char* what;
        std::function<void()> makeIt;
        std::vector<std::string> expected;  // sorted
    };
    const std::vector<Case> cases = {
        {"a misspelled tag",
         [] { appendToFile("other.art", "<#COLOUR:FF0000#>red\n"); },
         {"DATA/arts/other.art:4: warning: unknown tag <#COLOUR:FF0000#>: the reader passes over it"}},
        {"a link never closed",
         [] { appendToFile("other.art", "<#LINK:ART:DATA/arts/index.art#>to the end\n"); },
         {"DATA/arts/other.art:4: warning: the link <#LINK:ART:DATA/arts/index.art#> is still open at the end of "
          "the article (no <#ENDL#>)"}},
        {"text in UTF-8",
         [] { appendToFile("other.art", "caf\xC3\xA9 \xE2\x80\x94 and the code page's \xD3\xA3\n"); },
         {"DATA/arts/other.art:4: warning: the bytes C3 A9 read as UTF-8 (U+00E9); article text is 8-bit, one byte a "
          "character of the magazine's code page"}},
        {"a character the face lacks",
         [] {
             // The literal is split after \x81 because a hex escape takes every hex digit that
             // follows: "\x81b" would be read as one escape, not as the byte 0x81 and the letter
             // b.
             appendToFile("other.art",
                          "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:12:12#>a\x81"
                          "b\n");
         },
         {"DATA/arts/other.art:4: warning: DATA/fonts/sans.ttf has no glyph for the character 0x81: it shows as a box "
          "or not at all"}},
        {"a character the title's face lacks, in the title and in an ALT text",
         [] {
             writeFile("mmenu.art",
                       "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:12:12#><#TITLE#>Menu\x82<#END#>Main menu\n"
                       "<#LINK:ART:DATA/arts/index.art:ALT:\\FF0000 red \x83#>index<#ENDL#>\n");
         },
         {"DATA/arts/mmenu.art:1: warning: DATA/fonts/sans.ttf has no glyph for the character 0x82: it shows as a box "
          "or not at all",
          "DATA/arts/mmenu.art:2: warning: DATA/fonts/sans.ttf has no glyph for the character 0x83: it shows as a box "
          "or not at all"}},
        {"a picture wider than the area",
         [] {
             writeSolidPng("wide.png", 900, 10, 0x00ff00);
             // The GOTO moves 12 down, past a picture 10 pixels high, which is what the overlap
             // warning of the next case advises.
             appendToFile("other.art", "<#PICTURE:DATA/pix/wide.png#><#GOTO:0:+12#>\n");
         },
         {widePicture("one"), widePicture("three"), widePicture("two")}},
        {"text over a picture",
         [] { appendToFile("other.art", "<#PICTURE:DATA/pix/picture.png#>on the picture\n"); },
         {"DATA/arts/other.art:4: warning: the text \"on the picture\" overlaps the picture DATA/pix/picture.png (the "
          "picture takes no room of its own: move the text below it with GOTO)"}},
        {"text past the right edge (the fixed font: 8 pixels a character)",
         [] { appendToFile("other.art", std::string(79, 'w') + "\n"); },
         {"DATA/arts/other.art:4: warning: the text \"" + std::string(30, 'w') +
              "...\" reaches past the right edge of DATA/panels/one.pan" + area,
          "DATA/arts/other.art:4: warning: the text \"" + std::string(30, 'w') +
              "...\" reaches past the right edge of DATA/panels/two.pan" + area}},
        {"text under the scrollbar, which starts at 620",
         [] { appendToFile("other.art", std::string(76, 'u') + "\n"); },
         {"DATA/arts/other.art:4: warning: the text \"" + std::string(30, 'u') +
          "...\" runs under the scrollbar of DATA/panels/one.pan"}},
        {"a tune added to the module list without raising its count",
         [] { writeFile("msx.txt", "1\n+SILENCE\n\nDATA/msx/added.mod\n"); },
         {"DATA/configs/msx.txt:4: warning: DATA/msx/added.mod comes after the 1 tunes the first line counts: the "
          "reader never plays it"}},
        {"an article only a search finds",
         [] {
             // The article carries AUTHOR, TITLE and KEYWORDS so that no warning about what the
             // search finds in it joins the one expected.
             writeFile("hidden.art", "<#AUTHOR#>A<#END#><#TITLE#>Hidden<#END#><#KEYWORDS#>k<#END#>hidden\n");
             appendToFile("search.lst", "DATA/arts/hidden.art\n");
         },
         {"DATA/configs/search.lst:3: warning: DATA/arts/hidden.art is reachable only through a search: no link leads "
          "to it from the index, help or main menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFixtureMagazine();
        replaceInFile("index.art", BAD_PANEL_LINK, "");
        // Without these two tags every strict run would add the two warnings about long.art. They
        // go in without a newline, so the article's later lines keep their positions.
        writeFile("long.art", "<#AUTHOR#>A<#END#><#KEYWORDS#>k<#END#>" + readFile("long.art"));
        c.makeIt();
        std::vector<std::string> lines;
        EXPECT_EQ(check("", &lines), 0);  // the reader gets through each of them
        // An ASSERT, because the next line reads lines[0]. A failure here ends the whole test, not
        // just this case.
        ASSERT_EQ(lines.size(), 1u);
        // Only the start is compared, since a case such as the hidden article changes the count of
        // articles that follows. rfind with position 0 matches at the very beginning or not at
        // all.
        EXPECT_EQ(lines[0].rfind("check: no problems in 3 panels, ", 0), 0u) << lines[0];
        EXPECT_EQ(check("--strict", &lines), 1);
        EXPECT_EQ(lines, c.expected);
    }
}

// Nothing links to none.art, so both messages about it are expected at the search list's third
// line. The warning that an article is reachable only through a search must not be added to them,
// even with --strict.
TEST_F(CheckTool, ASearchedArticleThatIsMissingIsAnErrorAndNoWarningOfHowItIsReached) {
    writeFile("long.art", "<#AUTHOR#>A<#END#><#KEYWORDS#>k<#END#>" + readFile("long.art"));
    appendToFile("search.lst", "DATA/arts/none.art\n");
    std::vector<std::string> lines;
    EXPECT_EQ(check("--strict", &lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"DATA/configs/search.lst:3: Cannot open artFile !",
                                               "DATA/configs/search.lst:3: Cannot open none.art file !"}));
}

TEST_F(CheckTool, ArchiveEntriesAreFoundAtTheirLinesAndNoFileIsLeftBehind) {
    std::filesystem::create_directories("root/DATA/arts");
    writeFile("root/DATA/arts/other.art", "<#TITLE#>Other<#END#>\nfine\n<#COLOR:zz#>x\n");
    ASSERT_EQ(runCommand(binPath("quillwort-tool") + " pack data.rs root >/dev/null 2>&1"), 0);
    // With the unpacked tree gone, the changed article exists in the archive alone.
    std::filesystem::remove_all("root");
    // Taken after packing, so that data.rs is in the listing and only what the check itself leaves
    // behind would make a difference.
    const std::vector<std::string> before = listDir();
    std::vector<std::string> lines;
    EXPECT_EQ(check("", &lines), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"DATA/arts/other.art:3: Error inside token !"});
    EXPECT_EQ(listDir(), before);
}

TEST_F(CheckTool, AnArchiveCutShortIsReportedAndItsTemporaryLogIsRemoved) {
    std::filesystem::create_directories("root/DATA/arts");
    // The entry has the same text as the fixture's loose article, so the only thing wrong is the
    // cut made below.
    writeFile("root/DATA/arts/other.art", readFile("other.art"));
    ASSERT_EQ(runCommand(binPath("quillwort-tool") + " pack data.rs root >/dev/null 2>&1"), 0);
    std::filesystem::remove_all("root");
    // other.art is the only entry, so losing the last 4 bytes makes that entry unreadable. The
    // loose copy in the working folder does not stand in for it: the read error is still expected.
    std::filesystem::resize_file("data.rs", std::filesystem::file_size("data.rs") - 4);
    // The run gets a temporary folder of its own, created empty beforehand, so that anything left
    // in it must come from this check.
    std::filesystem::create_directories("tmp");
    std::vector<std::string> lines;
    EXPECT_EQ(check("", &lines, "TMPDIR=" + std::filesystem::absolute("tmp").string()), 1);
    // The entry that cannot be read, where the search list and the index's link name it.
    EXPECT_EQ(lines, (std::vector<std::string>{"DATA/arts/index.art:2: Read error !",
                                               "DATA/configs/search.lst:1: Read error !"}));
    EXPECT_EQ(listDir("tmp"), std::vector<std::string>{});
}

// Status 2 sets a wrong call apart from 1, which means that problems were found. The usage is the
// only line printed, so no check result comes with it.
TEST_F(CheckTool, BadArgumentsPrintTheUsage) {
    std::vector<std::string> lines;
    EXPECT_EQ(check("--loose", &lines), 2);
    EXPECT_EQ(lines, std::vector<std::string>{"usage: quillwort-tool check [--strict]"});
}

}  // namespace
