// The magazine converted for reading elsewhere: every article the reader can reach as a document
// of styled paragraphs, with its pictures, fonts, documents and one style sheet, ready to be
// packed as an EPUB 3 book (epubPackage.h) or written as a static HTML site (htmlSite.h). One
// converter serves both; they differ only in how links to outside documents are kept and in the
// wrapping of each document.
#pragma once
#include <string>
#include <vector>

#include "base/Error.h"

enum class Packaging { EPUB, HTML };

struct ExportOptions {
    std::string encoding = "WINDOWS-1250";  // the articles' code page, as iconv names it
    std::string lang = "en";                // the book's language tag
    Packaging packaging = Packaging::EPUB;
};

// A file of the book besides the documents: a picture, a font, a document, the style sheet.
struct BookFile {
    std::string path;       // inside the book, '/'-separated, e.g. "pictures/banner.jpg"
    std::string mediaType;  // "image/png", "font/ttf", ...
    std::string bytes;
};

// One content document: an article or the page of a PIX: picture.
struct BookDocument {
    std::string path;        // "index.xhtml" (EPUB) or "index.html" (HTML) for the index article
    std::string title;       // UTF-8
    std::string body;        // the body's content, UTF-8 markup valid as XHTML and as HTML
    std::string sourceName;  // the article's DATA/ name, or the picture's
};

struct NavEntry {
    std::string path;
    std::string text;  // UTF-8
};

struct ExportReport {
    int articles = 0;
    int pictures = 0;
    int fonts = 0;
    int documents = 0;
    int unmappedBytes = 0;             // bytes the code page has no character for
    std::vector<std::string> leftOut;  // what the export could not keep, one line each
};

struct Book {
    std::string title;       // UTF-8
    std::string identifier;  // urn:uuid:... from the archive's bytes
    std::string modified;    // CCYY-MM-DDThh:mm:ssZ
    std::string lang;
    std::vector<BookDocument> documents;  // the index first, then the walk's order, then picture pages
    std::vector<BookFile> files;
    std::vector<NavEntry> nav;  // the index article's ART: links
    ExportReport report;
};

// Converts the magazine in the current folder: the articles the reader can reach from the index,
// help, the main menu and the search list (articleWalk.h), each opened once as the reader opens
// it. Needs the reader's services and fonts started. Errors: the first error of opening an
// article or a picture, with the reader's message, or an unknown encoding.
Expected<Book> convertMagazine(const ExportOptions& options);
