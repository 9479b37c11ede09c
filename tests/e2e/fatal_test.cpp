// Every fatal message the reader gives for a broken magazine (or a broken setting, script or
// environment), each reached by a whole run of the program on the fixture magazine with one thing
// broken: the run ends with status 1, the message is on standard error and is the log's last, and
// no temporary file is left in the folder or in the run's TMPDIR.
//
// Not reached here, because no magazine, setting or environment can produce them:
// - "Out of memory !" (any form): a failed allocation of the archive's directory, a lock or a
//   debug block. Entry sizes are checked against the archive before anything is allocated.
// - "Resource closed !", "Article stack underflow !", "Already locked !", "Pitch fucked ?!",
//   "Antialiasing with NULL table !": internal invariants (an unlock before any lock, back with an
//   empty history, a double lock of the back surface, a back surface the engine itself chose for
//   its 2560-byte pitch, TrueType glyph sets are always made with their half-tone table).
// - "Bad plasma !": the plasma map is checked at start to be 640 x 480, and a panel whose article
//   area is wider or taller than the screen stops at "Internal !" before any dissolve.
// - "FreeType: Could not initialise !", "... Could not create glyph container !",
//   "... Could not create instance !", "... Could not set device resolutions !",
//   "... TT_New_Outline failed !", "... TT_Copy_Outline !", "... TT_Get_Outline_Bitmap failed !":
//   failures of the font library's own set-up or allocations, not of a font file it accepted.
// - "FreeType: TT_Load_Glyph failed !", "... TT_Get_Glyph_Outline failed !": a TrueType face the
//   font library opened whose glyph data it then refuses; no test here crafts such glyph data.
// - "SDL: Cannot init !", "SDL: Cannot set video !", "32Bit set, but not ARGB format !",
//   "16Bit set, ...", "15Bit set, ...", "Unsupported video format !": the media layer already
//   started for the setup form, the depth is checked when the settings are read, and the headless
//   driver gives exactly the pixel layout asked for.
// - "BASS version 1.2 was not loaded !": the back-end's version is a constant of the program.
// - "Internal buffer overload!": a scrolling picture 100000 pixels wide; no picture decoder
//   accepts a side that long.
// - "Internal error !" stands for some twenty internal checks; it is reached once below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "readerRun.h"
#include "resfs/ResourceFile.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/fixturePictures.h"
#include "support/settingsFile.h"

namespace {

std::string frames(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "frame\n";
    return s;
}

// After the form, the opening cover, then whatever `then` does, then Escape through the closing
// cover: a magazine that is not broken after all ends this run with status 0.
std::string session(const std::string& then = "") {
    return acceptForm() + throughOpeningCover() + then + frames(2) + tapKey("escape") + "wait 10500\n";
}

// The index article with `text` put in front of its first line.
void prefixIndex(const std::string& text) { writeFile("index.art", text + readFile("index.art")); }

// Appends a link to the index, as its eleventh, below the fixture's ten.
void addIndexLink(const std::string& text) { writeFile("index.art", readFile("index.art") + text + "\n"); }
const int EXTRA_LINK = 10;

void replaceIn(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    writeFile(file, text.replace(at, from.size(), to));
}

// The header of an archive entry: magic, name, stored size, file size, packed flag.
constexpr size_t NAME_AT = 4, STORED_AT = 261, FILE_SIZE_AT = 265, PACKED_AT = 269, HEADER = 270;

int32_t le32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return int32_t(v);
}

// Where the header of `name` starts in data.rs.
size_t headerOf(const std::string& archive, const std::string& name) {
    for (size_t at = 0; at + HEADER <= archive.size(); at += HEADER + size_t(le32(archive, at + STORED_AT)))
        if (std::strcmp(archive.c_str() + at + NAME_AT, name.c_str()) == 0) return at;
    ADD_FAILURE() << name << " is not in data.rs";
    return std::string::npos;
}

// A packed entry that claims more bytes than its code stream can hold.
void overstateFileSize(const std::string& name) {
    std::string archive = readFile("data.rs");
    size_t at = headerOf(archive, name);
    if (at == std::string::npos) return;
    ASSERT_EQ(archive[at + PACKED_AT], 1) << name << " is stored, not packed";
    const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
    archive.replace(at + FILE_SIZE_AT, 4, huge, 4);
    writeFile("data.rs", archive);
}

void removeFile(const char* name) { std::filesystem::remove(name); }

// The fixture's face with its character map table, and the glyph names a map could be made from,
// renamed in the table directory: the font library opens it with no character map at all.
void removeCharacterMaps() {
    std::string face = readFile("sans.ttf");
    const size_t tables = size_t(uint8_t(face[4])) << 8 | uint8_t(face[5]);
    for (size_t i = 0; i < tables; ++i) {
        std::string tag = face.substr(12 + 16 * i, 4);
        if (tag == "cmap" || tag == "post") face[12 + 16 * i] = 'x';
    }
    writeFile("sans.ttf", face);
}

// A bitmap font script: image, proportional, charset, frame width, space advance.
void writeBitmapFont(const std::string& script) {
    writeFile("bad.bmf", script);
    prefixIndex("<#FACENAME:DATA/fonts/bad.bmf#>x\n");
}

RunOptions shellFirst(const std::string& commands) {
    RunOptions options;
    options.shell = commands;
    return options;
}

RunOptions withEnv(const std::string& env) {
    RunOptions options;
    options.env = env;
    return options;
}

struct FatalCase {
    const char* what;
    const char* message;
    std::function<void()> breakIt;  // on the fixture magazine, loose or packed
    std::string script = session();
    bool packed = false;            // the fixture goes into data.rs after breakIt
    RunOptions options = {};
    std::vector<std::string> planted = {};  // tmp_ files the case itself made
};

void runCase(const FatalCase& c) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    writeFixtureMagazine();
    prepareRunFolder();
    c.breakIt();
    if (c.packed) packFixtureMagazine();
    RunOptions options = c.options;
    options.leakCheck = false;
    RunResult result = runProgram(c.script, options);

    // The message as it is reported: its own line breaks dropped.
    std::string reported = c.message;
    while (!reported.empty() && reported[0] == '\n') reported.erase(0, 1);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_EQ(sanitizerReport(result.output), "");
    EXPECT_NE(result.output.find(reported), std::string::npos) << result.output;
    std::vector<std::string> log = logMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(reported), std::string::npos) << log.back();
    if (reported.empty()) {
        EXPECT_EQ(log.back(), "");
    }
    EXPECT_EQ(leftTemporaryFiles(), c.planted);
}

void runCases(const std::vector<FatalCase>& cases) {
    for (const FatalCase& c : cases) runCase(c);
}

}  // namespace

// The archive, and the temporary files its entries are read through.
TEST(FatalMessage, ArchiveAndTemporaryFiles) {
    runCases({
        {"no archive at all", "Cannot open resource file !", [] { removeFile("data.rs"); }},
        {"an archive that does not start with an entry", "Broken resource file !",
         [] { writeFile("data.rs", std::string(300, 'x')); }},
        {"the last entry cut short, read while others are extracted", "Read error !",
         [] {
             packFixtureMagazine();
             std::string archive = readFile("data.rs");
             writeFile("data.rs", archive.substr(0, archive.size() - 100));
         },
         session(clickLink(7))},
        {"a packed entry claiming more than its stream holds", "HUFF broken !",
         [] {
             packFixtureMagazine();
             overstateFileSize("DATA/fonts/fixed.fnt");
         }},
        // The file-size limit stops the copy of the TrueType face; its signal is ignored, so
        // the write fails instead.
        {"a temporary copy that cannot be written whole", "Write error !", [] {}, session(), true,
         shellFirst("trap '' XFSZ; ulimit -f 200;")},
        // Files hold the run's folder names in both places (the shell's pid is the reader's,
        // which it becomes); the names the reader would use there stay someone else's.
        {"no temporary file can be made, here or in TMPDIR",
         "Cannot save temporary file ! (On C:\\ or in current dir)",
         [] {
             packFixtureMagazine();
             writeFile("tmp_0.png", "");
             writeFile("tmpdir/tmp_1.png", "");
         },
         session(),
         false,
         shellFirst(std::string("touch ") + TEMPORARY_FOLDER_PREFIX + "$$ tmpdir/" + TEMPORARY_FOLDER_PREFIX +
                    "$$; exec"),
         {"./tmp_0.png", "tmpdir/tmp_1.png"}},
    });
}

// The files read when the program and its engine start.
TEST(FatalMessage, StartFiles) {
    runCases({
        {"settings out of range", "\n SetupFile fucked !", [] { writeSettings(24); }},
        {"a line the input script cannot read", "Bad input script line [press left]", [] {},
         "press left\n" + session()},
        {"a short key file", "Invalid keydefs file !", [] { writeFile("keydefs.cfg", std::string(10, '\x01')); }},
        {"no fixed font", "Cannot open *.FNT file !", [] { removeFile("fixed.fnt"); }},
        {"no font list", "Cannot open configs/fonts.txt file !", [] { removeFile("fonts.txt"); }},
        {"no panel list", "Cannot open configs/panels.txt file !", [] { removeFile("panels.txt"); }},
        {"an empty panel list", "Need at least one panel !", [] { writeFile("panels.txt", ""); }},
        {"eight panels", "MAX panels limit !",
         [] {
             std::string list;
             for (int i = 0; i < 8; ++i) list += "DATA/panels/three.pan\n";
             writeFile("panels.txt", list);
         }},
        {"no index article", "Cannot open index.art file !", [] { removeFile("index.art"); }},
        {"a plasma map that is no GIF", "Pix loader error ![GIF]", [] { writeFile("plasma.gif", "GIF89a broken"); }},
        {"a plasma map of the wrong size", "Wrong plasma file !",
         [] { writeGif("plasma.gif", 320, 200, std::vector<uint8_t>(320 * 200, 7)); }},
        {"no search box configuration", "Cannot open search config file !", [] { removeFile("search.txt"); }},
        {"a search box configuration of two numbers", "Error while scaning search config file !",
         [] { writeFile("search.txt", "100 100\n"); }},
        {"no search list", "Cannot open search list !", [] { removeFile("search.lst"); }},
        {"a search list naming a missing article", "Cannot open artFile !",
         [] { writeFile("search.lst", "DATA/arts/missing.art\n"); }},
        {"an indexed author without its end", "Broken !",
         [] { writeFile("other.art", "<#AUTHOR#>Ann Author\nAnother article\n"); }},
        {"no module list", "Cannot open modules list !", [] { removeFile("msx.txt"); }},
        {"a module list without a count", "Internal error !", [] { writeFile("msx.txt", "many\n+SILENCE\n"); }},
        {"a module list of no tunes", "MSX range error !", [] { writeFile("msx.txt", "0\n"); }},
        {"a module list holding the play list", "Modules list holds +PLIST as a tune !",
         [] { writeFile("msx.txt", "1\n+PLIST\n"); }},
        {"an opening cover of the wrong size", "Wrong cover sizes !",
         [] { writeSolidPng("begcover.png", 320, 240, 0x0000ff); }},
    });
}

// The first tune, as each player back-end loads it for the opening cover.
TEST(FatalMessage, Tunes) {
    runCases({
        {"a missing tune, first back-end", "Can't play the file - open/load/format error (BASS)!",
         [] { writeFile("msx.txt", "1\nDATA/msx/missing.mod\n"); }},
        {"a missing tune, second back-end", "File not found",
         [] {
             writeSettings(32, 0);
             writeFile("msx.txt", "1\nDATA/msx/missing.mod\n");
         }},
        {"a tune that is no module, second back-end", "Unknown file format",
         [] {
             writeSettings(32, 0);
             writeFile("msx.txt", "1\nDATA/msx/noise.mod\n");
             writeFile("noise.mod", std::string(2000, 'n'));
         }},
        {"a tune that cannot be read, second back-end", "Error loading file",
         [] {
             writeSettings(32, 0);
             writeFile("msx.txt", "1\nDATA/msx/folder.mod\n");
             std::filesystem::create_directory("folder.mod");
         }},
        {"an MO3 tune, second back-end", "FMOD: MO3 format not supported !",
         [] {
             writeSettings(32, 0);
             writeFile("msx.txt", "1\nDATA/msx/song.mo3\n");
         }},
        {"no sound device, second back-end", "Error initializing output device.", [] { writeSettings(32, 0); },
         session(), false, withEnv("SDL_AUDIODRIVER=none_such")},
    });
}

// Panel files and their pictures.
TEST(FatalMessage, Panels) {
    runCases({
        {"a panel list naming a missing panel", "Cannot open panel file !",
         [] { writeFile("panels.txt", "DATA/panels/missing.pan\n"); }},
        {"a panel file cut short", "Parse error !", [] { writeFile("two.pan", "DATA/panels/bg2.png\n20\n"); }},
        {"a button mask of the wrong size", "Buttonmask have wrong size !",
         [] { writeGif("mask.gif", 320, 240, std::vector<uint8_t>(320 * 240, 0)); }},
        {"a scrollbar knob narrower than its track", "Interactive scrollbar picture dimensions are wrong (x) !",
         [] { writeSolidPng("knob.png", 10, 20, 0xc0c0c0); }},
        {"a scrollbar knob as tall as its track", "Interactive scrollbar picture dimensions are wrong (y) !",
         [] { writeSolidPng("knob.png", 12, 300, 0xc0c0c0); }},
        {"an animation chain that is missing", "Cannot open AniChain file !",
         [] { writeFile("three.pan", "DATA/panels/bg3.png\n0\n0\n0\n0\n0\n0\n1\n1\nDATA/panels/missing.ach\n0\n0\n"); }},
        {"an animated button whose file is missing", "Cannot open button animation file !",
         [] { replaceIn("one.pan", "DATA/panels/button.png\n5\n", "DATA/panels/missing.ani\n5\n"); }},
        {"a panel background narrower than the screen, switched to", "Internal !",
         [] { writeSolidPng("bg2.png", 320, 480, 0x402020); }, session(tapKey("p") + frames(2))},
        {"a progress bar placed off the screen", "ProgressBar origin has bad values !",
         [] { replaceIn("one.pan", "progress.png\n600\n", "progress.png\n700\n"); }, session(), true},
    });
}

// Faces named by an article: TrueType faces with their side files, bitmap fonts and sizes.
TEST(FatalMessage, Fonts) {
    runCases({
        {"a face that is no TrueType file", "FreeType: Cannot read TTF !",
         [] { writeFile("sans.ttf", std::string(5000, 'f')); }},
        {"a face without a character map", "FreeType: Could not create charmap !", removeCharacterMaps},
        {"a side file of the face that does not parse", "Error parsing *.TTT file !",
         [] { writeFile("sans.ttt", "a 1\nb\n"); }},
        {"a face with a coverage mask that is no number", "Bad vals !",
         [] { prefixIndex("<#FACENAME:DATA/fonts/sans.ttf:MSK:zz#>x\n"); }},
        {"an unknown face, and no fallback face", "\n Glyph cannot be preloaded !",
         [] { prefixIndex("<#FACENAME:DATA/fonts/none.ttf#>x\n"); }},
        {"a glyph too wide for the glyph cache", "Glyph is too large (X)!",
         [] { prefixIndex("<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:400:20#>W\n"); }},
        {"a glyph too tall for the glyph cache", "Glyph is too large (Y)!",
         [] { prefixIndex("<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:20:300#>W\n"); }},
        {"a size the font library refuses", "FreeType: Could not set character size !",
         [] { prefixIndex("<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:100000:100000#>W\n"); }},
        {"a bitmap font script cut short", "Bitmap font script error !",
         [] { writeBitmapFont("DATA/fonts/strip.png\n0\n"); }},
        {"a bitmap font whose charset is missing", "Cannot open charset file !",
         [] { writeBitmapFont("DATA/fonts/strip.png\n0\nDATA/fonts/missing.chr\n8\n4\n"); }},
        {"a bitmap font strip narrower than its charset", "BitmapFont image is too small for current data !",
         [] {
             writeBitmapFont("DATA/fonts/strip.png\n0\nDATA/fonts/chars.chr\n8\n4\n");
             writeFile("chars.chr", "abc");
             writeSolidPng("strip.png", 16, 8, 0xffffff);
         }},
    });
}

// Markup of the articles: the index at start, and articles reached from it.
TEST(FatalMessage, Articles) {
    runCases({
        {"a colour that is no number", "Error inside token !", [] { prefixIndex("<#COLOR:zz#>x\n"); }},
        {"a face name running to the line's end", "Unexpected end of token !",
         [] { prefixIndex("<#FACENAME:DATA/fonts/sans.ttf\n"); }},
        {"a tag without its end", "Unexpected end of tag !", [] { prefixIndex("<#NO_SUCH_TAG\n"); }},
        {"manual overload after another tag", "<#ENABLE_MANUAL_OVERLOAD#> Must be parsed as first !",
         [] { prefixIndex("<#BOLD#><#ENABLE_MANUAL_OVERLOAD#>\n"); }},
        {"a title without its end", "Error in <#TITLE#> token !", [] { prefixIndex("<#TITLE#>Index\n"); }},
        {"an author without its end", "Error in <#AUTHOR#> token !", [] { prefixIndex("<#AUTHOR#>Ann\n"); }},
        {"keywords without their end", "Error in <#KEYWORDS#> token !", [] { prefixIndex("<#KEYWORDS#>k\n"); }},
        {"a font size of one", "Fontsize -> Out of range !", [] { prefixIndex("<#SIZE:1:12#>x\n"); }},
        {"a scroll flag that is no 0 or 1", "Unexpected value !", [] { prefixIndex("<#SCROLL:2:1:1:1#>\n"); }},
        {"a justification limit of one", "JLIMIT -> invalid value !", [] { prefixIndex("<#JLIMIT:1#>\n"); }},
        {"text placed past the justification limit", "Internal script error! (CursorPosition >= JustificationLimit)",
         [] { prefixIndex("<#JLIMIT:100#><#ABREAK_ON#><#GOTO:+200:0#>\n<#GOTO:200:0#>past the limit\n"); }},
        {"a picture without a name", "Internal error!", [] { prefixIndex("<#PICTURE:#>\n"); }},
        {"a scrolling picture without its speeds", "Cannot scan pix scroll values!",
         [] { prefixIndex("<#PICTURE:DATA/pix/picture.png*x#>\n"); }},
        // Pages start at the next line, so each line far below the last makes a page of its own.
        {"more pages than the page index holds", "Max lines overload !",
         [] {
             std::string lines;
             for (int i = 0; i < 32001; ++i) lines += "<#GOTO:0:+500#>x\n";
             prefixIndex(lines);
         }},
        {"more links than the links table holds", "LinksTable overload !",
         [] {
             std::string links;
             for (int i = 0; i < 8200; ++i) links += "<#LINK:ART:DATA/arts/other.art#>o<#ENDL#>\n";
             prefixIndex(links);
         }},
        {"a linked article that is missing", "Cannot open missing.art file !",
         [] { addIndexLink("<#LINK:ART:DATA/arts/missing.art#>missing<#ENDL#>"); },
         session(clickLink(EXTRA_LINK))},
        {"an ALT text too long for its box", "ALT tag is too long!",
         [] { addIndexLink("<#LINK:ART:DATA/arts/other.art:ALT:" + std::string(2100, 'a') + "#>alt<#ENDL#>"); },
         session("motion 24 " + std::to_string(FIXTURE_TOP + 26 + 16 * EXTRA_LINK) + "\n" + frames(2))},
    });
}

// Actions of a running session.
TEST(FatalMessage, Actions) {
    runCases({
        // The setup form has no window to show; its message is empty.
        {"no video driver for the setup form", "", [] {}, session(), false, withEnv("SDL_VIDEODRIVER=none_such")},
        {"a panel link that is no number", "Invalid pVal value !", [] {}, session(clickLink(9))},
        {"a picture link to a missing picture", "Cannot load [DATA/pix/picture.png] !",
         [] { removeFile("picture.png"); }, session(clickLink(7))},
        {"the ideal page without its configuration", "Cannot open Ideal art configuration file !",
         [] { removeFile("iart.cfg"); }, session(clickLink(5))},
        {"an ideal page configuration that is no numbers", "Syntax error in Ideal art configuration file !",
         [] { writeFile("iart.cfg", "wide yellow\n"); }, session(clickLink(5))},
        {"an ideal page narrower than one cell", "Invalid value in Ideal art configuration file !",
         [] { writeFile("iart.cfg", "4 FFFF00\n"); }, session(clickLink(5))},
    });
}

// Following links back and forth until the history is full: each article opens the other.
TEST(FatalMessage, HistoryFull) {
    std::string openings;
    for (int i = 0; i < 130; ++i) openings += tapKey("return");
    runCase({"one link followed more often than the history holds", "Article stack overflow !", [] {
                 writeFile("index.art", "<#LINK:ART:DATA/arts/other.art#>other<#ENDL#>\n");
                 // The shortest transitions: one picture each.
                 int32_t fields[15] = {1, 1, 1, 2000, 1, 1, 0, 1, 1, 0, 1, 0, 0, 32, 1};
                 writeFile("setup.cfg", std::string(reinterpret_cast<const char*>(fields), sizeof fields) +
                                            std::string(1024, '\0'));
             }, session(openings)});
}
