// quillwort-tool export-epub and export-html on the demo and on the fixture magazine: books that
// epubcheck passes, pages that parse as HTML5, every article with the reader's own words, links
// that resolve, alt texts, exactly the faces used embedded; a broken magazine gives the check's
// first problem and leaves nothing behind.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "article/Article.h"
#include "engine/ReaderServices.h"
#include "export/exportPictures.h"
#include "export/exportText.h"
#include "font/GlyphSet.h"
#include "resfs/LockedPath.h"
#include "support/TestDir.h"
#include "support/fixtureMagazine.h"
#include "support/fixturePictures.h"

namespace fs = std::filesystem;

namespace {

// The entries of a ZIP file by name.
std::map<std::string, std::string> readZip(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(path.c_str(), ZIP_RDONLY, &error), zip_discard);
    if (!zip) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
        zip_stat_t info;
        zip_stat_index(zip.get(), zip_uint64_t(i), 0, &info);
        std::string bytes(info.size, '\0');
        zip_file_t* file = zip_fopen_index(zip.get(), zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), info.size);
        zip_fclose(file);
        entries[info.name] = bytes;
    }
    return entries;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string withoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// The text a document's body shows: the back link left out, each block ending a line.
std::string bodyText(const std::string& document) {
    std::string body = document.substr(document.find("<body>"));
    body = std::regex_replace(body, std::regex("<nav[^]*?</nav>"), "");
    body = std::regex_replace(body, std::regex("</p>|</div>|<hr[^>]*>"), "\n");
    body = std::regex_replace(body, std::regex("<[^>]*>"), "");
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        body = std::regex_replace(body, std::regex(from), to);
    return body;
}

std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    std::regex re(pattern);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator(); ++m)
        out.push_back((*m)[1]);
    return out;
}

// The article's words as the reader's W saves them, without the header texts it does not show.
std::string textExport(const Article& article, CodePageText& text) {
    int counter = 0;
    EXPECT_TRUE(article.saveAsText(counter).ok());
    Expected<LockedPath> saved = LockedPath::lock(("DATA/saved/fil_" + std::to_string(counter - 1) + ".txt").c_str());
    std::string exported = readFile(saved->path());
    std::string source;
    Expected<LockedPath> sourcePath = LockedPath::lock(article.fileName);
    source = readFile(sourcePath->path());
    for (const std::string& header : matches(source, "<#(?:TITLE|AUTHOR|KEYWORDS)#>(.*?)<#END#>")) {
        size_t at = exported.find(header);
        if (at != std::string::npos) exported.erase(at, header.size());
    }
    return text.toUtf8(exported);
}

// Every run's text in the order the layout made the lines.
std::string layoutText(const Article& article, CodePageText& text) {
    std::vector<const TextLine*> lines;
    for (const TextLine* l = article.lines; l; l = l->next) lines.insert(lines.begin(), l);
    std::string all;
    for (const TextLine* l : lines)
        for (const TextRun* r = l->runs; r; r = r->next) all += std::string(r->text) + " ";
    return text.toUtf8(all);
}

// The TrueType faces the runs of the article use, as the book names their files.
void facesUsed(const Article& article, std::set<std::string>& faces) {
    for (const TextLine* l = article.lines; l; l = l->next)
        for (const TextRun* r = l->runs; r; r = r->next)
            for (const FontCacheEntry* e = article.fonts; e && r->font && !r->font->isBitmap; e = e->next)
                if (e->font == r->font) faces.insert("fonts/" + bookFileName(e->faceName));
}

int runTool(const std::string& arguments, std::string* output = nullptr) {
    return runCommand(binPath("quillwort-tool") + " " + arguments + " 2>&1", output);
}

// epubcheck's verdict on a book: empty when it reports no error and no warning, else its report.
std::string epubcheckProblems(const std::string& book) {
    std::string output;
    runCommand("java -jar /usr/bin/epubcheck " + book + " 2>&1", &output);
    return output.find("No errors or warnings detected") != std::string::npos ? "" : output;
}

struct ExportedBook {
    std::map<std::string, std::string> epub;  // by entry name
    std::string site;                         // the HTML site's folder
};

class ExportTool : public InTempDir {
protected:
    // Both exports of the magazine in the current folder, each checked by the tools nobody here
    // wrote: epubcheck once for the book, the HTML5 parser for every page.
    ExportedBook exportBoth(std::string* report = nullptr) {
        std::string output;
        EXPECT_EQ(runTool("export-epub book.epub", &output), 0) << output;
        if (report) *report = output;
        EXPECT_EQ(runTool("export-html site", &output), 0) << output;
        EXPECT_EQ(epubcheckProblems("book.epub"), "");
        EXPECT_EQ(
            runCommand("/usr/bin/python3 " + std::string(QW_SOURCE_DIR) + "/tests/tool/html5check.py site", &output), 0)
            << output;
        return {readZip("book.epub"), "site"};
    }

    // Every href and src of the site's pages and the book's documents names a file of its own.
    static void expectLinksResolveAndPicturesHaveAlt(const ExportedBook& book) {
        for (const auto& [name, bytes] : book.epub) {
            if (name.size() < 6 || name.compare(name.size() - 6, 6, ".xhtml") != 0) continue;
            SCOPED_TRACE(name);
            for (const std::string& target : matches(bytes, "(?:href|src)=\"([^\"#]+)\""))
                EXPECT_TRUE(book.epub.count("OEBPS/" + target)) << target;
            for (const std::string& alt : matches(bytes, "<img[^>]* alt=\"([^\"]*)\"")) EXPECT_FALSE(alt.empty());
            EXPECT_EQ(matches(bytes, "(<img)").size(), matches(bytes, "(<img[^>]* alt=\")").size());
        }
        for (const auto& page : fs::recursive_directory_iterator(book.site)) {
            if (page.path().extension() != ".html") continue;
            SCOPED_TRACE(page.path().string());
            const std::string bytes = readFile(page.path().string());
            EXPECT_NE(bytes.find("<html lang=\""), std::string::npos);
            EXPECT_NE(bytes.find("<title>"), std::string::npos);
            if (page.path().filename() != "index.html") {
                EXPECT_NE(bytes.find("href=\"index.html\""), std::string::npos);
            }
            for (const std::string& target : matches(bytes, "(?:href|src)=\"([^\"#]+)\""))
                EXPECT_TRUE(fs::is_regular_file(fs::path(book.site) / target)) << target;
        }
    }
};

// The demo as a book and as a site: every article, word for word as W saves it and as the layout
// holds it; links, alt texts and exactly the faces the runs use.
TEST_F(ExportTool, TheDemoKeepsEveryArticleWordLinkPictureAndFace) {
    const std::string demo = std::string(QW_BIN_DIR) + "/../demo/";
    ASSERT_TRUE(fileExists(demo + "data.rs")) << "build the demo target";
    fs::copy_file(demo + "data.rs", "data.rs");
    fs::copy_file(demo + "quillwort-notes.txt", "quillwort-notes.txt");
    ExportedBook book = exportBoth();
    expectLinksResolveAndPicturesHaveAlt(book);
    EXPECT_TRUE(fs::is_regular_file("site/documents/quillwort-notes.txt"));

    ReaderServices services;
    ASSERT_TRUE(services.startFonts().ok());
    Expected<CodePageText> text = CodePageText::open("WINDOWS-1250");
    ASSERT_TRUE(text.ok());
    std::set<std::string> faces;
    const fs::path arts = demo + "magazine/DATA/arts";
    for (const auto& file : fs::directory_iterator(arts)) {
        const std::string name = "DATA/arts/" + file.path().filename().string();
        SCOPED_TRACE(name);
        const std::string stem = file.path().stem().string();
        const std::string entry = "OEBPS/" + (stem == "index" ? std::string("index") : stem) + ".xhtml";
        ASSERT_TRUE(book.epub.count(entry));
        ASSERT_TRUE(fileExists("site/" + stem + ".html"));
        Expected<std::unique_ptr<Article>> article = Article::open(name.c_str(), 0);
        ASSERT_TRUE(article.ok());
        const std::string shown = bodyText(book.epub[entry]);
        EXPECT_EQ(words(shown), words(textExport(**article, *text)));
        EXPECT_EQ(withoutSpaces(shown), withoutSpaces(layoutText(**article, *text)));
        EXPECT_EQ(words(bodyText(readFile("site/" + stem + ".html"))), words(shown));
        facesUsed(**article, faces);
    }
    std::set<std::string> embedded;
    for (const auto& [name, bytes] : book.epub)
        if (name.rfind("OEBPS/fonts/", 0) == 0) embedded.insert(name.substr(6));
    EXPECT_EQ(embedded, faces);
}

// The fixture with an article of every tag: spreads and two columns, a keyed picture, bytes above
// 0x7F and one the code page lacks; the links of every kind as the book and the site keep them.
TEST_F(ExportTool, TheFixtureWithEveryTagAndLinkKindExportsCleanly) {
    writeFixtureMagazine();
    std::string index = readFile("index.art");
    index.replace(index.find("<#LINK:PAN:x#>bad panel<#ENDL#>\n"), 32,
                  "<#LINK:ART:DATA/arts/every.art#>every tag<#ENDL#>\n");
    writeFile("index.art", index);
    std::vector<uint32_t> keyed(40 * 20, 0x336699);
    for (int x = 0; x < 40; ++x) keyed[x] = 0;  // the top row is the transparent key
    writePng("keyed.png", 40, 20, keyed);
    writeFile("every.art",
              "<#ENABLE_MANUAL_OVERLOAD#><#TITLE#>Every \\FF0000 tag<#END#><#AUTHOR#>A<#END#><#KEYWORDS#>k<#END#>\n"
              "<#COLUMNS#><#SCROLL:1:1:0:0#><#JLIMIT:300#><#ACLC:FF0000#><#VISLC:00FF00#>\n"
              "<#FACENAME:DATA/fonts/sans.ttf#><#SIZE:12:12#><#COLOR:E0E0E0#><#ABREAK_ON1#>\n"
              "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 and a byte with no character: \x98 in a paragraph long "
              "enough to be broken by the layout at the justification limit, twice or more over.\n"
              "<#ABREAK_OFF#><#BOLD#>bold<#NBOLD#> <#ITALIC#>italic<#NITALIC#> <#UNDERLINE#>under<#NUNDERLINE#>\n"
              "<#AA_OFF#>sharp<#AA_ON#><#HLINE#>\n"
              "<#JUSTIFY1#>spread by words<#ENDJ#>\n<#JUSTIFY2#>letters<#ENDJ#>\n<#ABREAK_ON2#>\n"
              "by letters, long enough to be broken at the limit of three hundred pixels wide at least once\n"
              "<#ABREAK_ON#><#ABREAK_OFF#><#FACENAME::FIXED#>fixed<#GOTO:+8:0#>after a gap<#GOTO:150:+0#>same row\n"
              "<#PICTURE:DATA/pix/keyed.png#><#GOTO:0:+24#><#FLINE:0:100:+2:+2#>"
              "<#PICLINK:DATA/pix/keyed.png:DATA/pix/picture.png:PIX:DATA/pix/picture.png:ALT:the keyed one#>\n"
              "<#SCROLL:1:1:0:0#><#PICTURE:DATA/pix/keyed.png*10*0#>"
              "<#LINK:ART:DATA/arts/other.art:ALT:\\00FF00 other#>other<#ENDL#> <#LINK:EXE:doc.txt#>doc<#ENDL#>\n"
              "<#LINK:EXE:../doc.txt#>up<#ENDL#> <#LINK:EXE:/etc/hostname#>absolute<#ENDL#>\n");
    std::string output;
    ASSERT_EQ(runTool("check", &output), 0) << output;
    std::string report;
    ExportedBook book = exportBoth(&report);
    expectLinksResolveAndPicturesHaveAlt(book);
    EXPECT_NE(report.find("left out: 1 bytes with no character"), std::string::npos) << report;
    EXPECT_NE(report.find("MSX: links"), std::string::npos) << report;
    const std::string& every = book.epub["OEBPS/every.xhtml"];
    EXPECT_NE(every.find("Zażółć gęślą jaźń"), std::string::npos);
    EXPECT_NE(every.find("character: \xEF\xBF\xBD"), std::string::npos);
    EXPECT_NE(every.find("<title>Every tag</title>"), std::string::npos);
    EXPECT_NE(every.find("title=\"the keyed one\""), std::string::npos);
    EXPECT_NE(every.find("<hr "), std::string::npos);
    EXPECT_EQ(every.find("doc.txt"), std::string::npos);  // the book keeps a document's link as text
    EXPECT_NE(readFile("site/every.html").find("href=\"documents/doc.txt\""), std::string::npos);
    // Only the magazine's own files go into the site: names that leave its folder stay text.
    EXPECT_EQ(listDir("site/documents"), std::vector<std::string>{"doc.txt"});
    EXPECT_NE(report.find("EXE: links to no file inside the magazine's folder"), std::string::npos) << report;
    // The keyed picture has an alpha channel (PNG colour type 6); the plain one keeps none.
    ASSERT_TRUE(book.epub.count("OEBPS/pictures/keyed.png"));
    EXPECT_EQ(book.epub["OEBPS/pictures/keyed.png"][25], 6);
    EXPECT_EQ(book.epub["OEBPS/pictures/picture.png"][25], 2);
    // The same magazine gives the same book.
    ASSERT_EQ(runTool("export-epub again.epub", &output), 0) << output;
    EXPECT_EQ(readFile("again.epub"), readFile("book.epub"));
}

// A magazine the reader would stop at: both exports print the check's first problem, exit 1 and
// leave neither the output nor a temporary file (the log aside); an output from before stays as
// it was. The reader places no GIF in an article, so one there is such a problem.
TEST_F(ExportTool, ABrokenMagazineFailsWithTheChecksFirstProblemAndLeavesNothing) {
    writeFixtureMagazine();
    std::string index = readFile("index.art");
    index.replace(index.find("<#LINK:PAN:x#>bad panel<#ENDL#>\n"), 32, "");
    writeFile("index.art", index);
    writeGif("still.gif", 8, 8, std::vector<uint8_t>(64, 1));
    writeFile("other.art", "<#PICTURE:DATA/pix/still.gif#>a GIF the reader cannot place\n");
    const std::vector<std::string> before = listDir();
    fs::create_directory("old-site");
    writeFile("old-site/keep.txt", "kept");
    struct Case {
        const char* what;
        std::string arguments;
        std::string out;
    };
    for (const Case& c : {Case{"book", "export-epub out.epub", "out.epub"}, Case{"site", "export-html out", "out"},
                          Case{"site over an old one", "export-html old-site", "old-site"}}) {
        SCOPED_TRACE(c.what);
        std::string output;
        EXPECT_EQ(runTool(c.arguments, &output), 1);
        EXPECT_EQ(output, "DATA/arts/other.art:1: Cannot load [DATA/pix/still.gif] !\n");
        EXPECT_EQ(c.out == "old-site", fs::exists(c.out));
    }
    EXPECT_EQ(readFile("old-site/keep.txt"), "kept");
    std::vector<std::string> after = listDir();
    for (const char* made : {"old-site", "debug.log"})
        after.erase(std::remove(after.begin(), after.end(), made), after.end());
    EXPECT_EQ(after, before);
}

}  // namespace
