// quillwort-tool export-epub OUT.epub [--encoding NAME] [--lang TAG] and
// quillwort-tool export-html OUTDIR [--encoding NAME] [--lang TAG]: the whole magazine in the
// current folder as an EPUB 3 book or a static HTML site (tools/export). Prints what was written
// and what was left out; a magazine the reader would stop at gives the first problem the check
// finds, exit 1, and nothing written.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "ToolCommand.h"
#include "articleSession.h"
#include "base/debug.h"
#include "engine/ReaderServices.h"
#include "export/bookFiles.h"
#include "export/exportBook.h"
#include "export/exportText.h"
#include "magazineCheck.h"

namespace {

struct ExportArguments {
    std::string out;
    ExportOptions options;
};

// A language tag of letters, digits and '-' between them, as BCP 47 spells one.
bool isLanguageTag(const std::string& tag) {
    if (tag.empty() || tag.size() > 64 || tag.front() == '-' || tag.back() == '-') return false;
    for (unsigned char c : tag)
        if (!std::isalnum(c) && c != '-') return false;
    return tag.find("--") == std::string::npos;
}

bool parseExportArguments(int argc, char** argv, ExportArguments& arguments) {
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--encoding") == 0 && hasValue && argv[i + 1][0]) {
            arguments.options.encoding = argv[++i];
        } else if (std::strcmp(argv[i], "--lang") == 0 && hasValue && isLanguageTag(argv[i + 1])) {
            arguments.options.lang = argv[++i];
        } else if (argv[i][0] == '-' || !arguments.out.empty() || !argv[i][0]) {
            return false;
        } else {
            arguments.out = argv[i];
        }
    }
    return !arguments.out.empty();
}

Expected<Book> convert(const ExportOptions& options) {
    UntouchedHistory history;
    ReaderServices services;
    KW_TRY(services.startFonts());
    return convertMagazine(options);
}

void printReport(const char* command, const std::string& out, const ExportReport& report) {
    std::printf("%s: wrote %s\n", command, out.c_str());
    std::printf("articles: %d\npictures: %d\nfonts: %d\n", report.articles, report.pictures, report.fonts);
    if (report.documents > 0) std::printf("documents: %d\n", report.documents);
    for (const std::string& line : report.leftOut) std::printf("left out: %s\n", line.c_str());
    if (report.unmappedBytes > 0)
        std::printf("left out: %d bytes with no character in the code page, shown as U+FFFD\n", report.unmappedBytes);
}

// The first problem the check reports, else the export's own error, as the fatal stop.
int stopAtFirstProblem(Error error) {
    Expected<std::vector<std::string>> problems = checkProblems();
    if (problems.ok() && !problems->empty()) {
        std::fprintf(stderr, "%s\n", problems->front().c_str());
        return 1;
    }
    fatalStop(problems.ok() ? error : problems.error());
}

int runExport(const char* command, Packaging packaging, int argc, char** argv) {
    ExportArguments arguments;
    if (!parseExportArguments(argc, argv, arguments)) return usageError(command);
    arguments.options.packaging = packaging;
    // A code page iconv does not know is the command's fault, not the magazine's.
    orFatal(CodePageText::open(arguments.options.encoding).status());
    Expected<Book> book = convert(arguments.options);
    if (!book.ok()) return stopAtFirstProblem(book.takeError());
    Status written =
        packaging == Packaging::EPUB ? writeEpub(*book, arguments.out) : writeHtmlSite(*book, arguments.out);
    orFatal(std::move(written));
    printReport(command, arguments.out, book->report);
    return 0;
}

int runExportEpub(int argc, char** argv) { return runExport("export-epub", Packaging::EPUB, argc, argv); }
int runExportHtml(int argc, char** argv) { return runExport("export-html", Packaging::HTML, argc, argv); }

ToolCommand epub{"export-epub", "OUT.epub [--encoding NAME] [--lang TAG]", runExportEpub};
ToolCommand html{"export-html", "OUTDIR [--encoding NAME] [--lang TAG]", runExportHtml};

}  // namespace
