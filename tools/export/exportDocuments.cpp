/*
 * Wraps converted bodies in complete documents and lists them for the EPUB, building each result
 * as one string. Bodies arrive as finished markup and go in unchanged, while titles, paths and the
 * language are plain text and are escaped here. Both wrappers link style.css by its bare name, so
 * the pages must lie in the same folder as the style sheet. The package document ties manifest and
 * reading order together by generated ids.
 */
#include "export/exportDocuments.h"

#include "export/exportText.h"

namespace {

constexpr const char* XML_HEAD = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n";

// Makes everything before the body, which the caller adds along with the closing tags.
// `extraNamespace` goes straight into the root element, so it must begin with a space or be empty.
std::string xhtmlOpen(const Book& book, const std::string& title, const std::string& extraNamespace) {
    const std::string lang = escapeMarkup(book.lang);
    return std::string(XML_HEAD) + "<html xmlns=\"http://www.w3.org/1999/xhtml\"" + extraNamespace + " lang=\"" + lang +
           "\" xml:lang=\"" + lang + "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + escapeMarkup(title) +
           "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n</head>\n";
}

// Known by the last six characters: "index.xhtml" is compared from position 5. Other names give an
// empty type; the converter ends its EPUB documents in .xhtml.
std::string mediaTypeOf(const std::string& path) {
    return path.size() > 6 && path.compare(path.size() - 6, 6, ".xhtml") == 0 ? "application/xhtml+xml" : "";
}

}  // namespace

std::string xhtmlDocument(const Book& book, const BookDocument& document) {
    return xhtmlOpen(book, document.title, "") + "<body>\n" + document.body + "</body>\n</html>\n";
}

std::string htmlDocument(const Book& book, const BookDocument& document, const std::string& indexPath) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"" + escapeMarkup(book.lang) +
        "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width\">\n"
        "<title>" +
        escapeMarkup(document.title) + "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n";
    // The index page gets no link to itself; other pages show the book's title as the way back.
    if (document.path != indexPath)
        page += "<nav class=\"back\"><a href=\"" + escapeMarkup(indexPath) + "\">" + escapeMarkup(book.title) +
                "</a></nav>\n";
    return page + document.body + "</body>\n</html>\n";
}

std::string navDocument(const Book& book) {
    std::string items;
    for (const NavEntry& e : book.nav)
        items += "<li><a href=\"" + escapeMarkup(e.path) + "\">" + escapeMarkup(e.text.empty() ? e.path : e.text) +
                 "</a></li>\n";
    // A list in an EPUB navigation document needs at least one item, so an index without article
    // links is represented by the first document.
    if (items.empty() && !book.documents.empty())
        items =
            "<li><a href=\"" + escapeMarkup(book.documents[0].path) + "\">" + escapeMarkup(book.title) + "</a></li>\n";
    // The extra namespace declares the prefix of the epub:type attribute, which marks this list as
    // the table of contents.
    return xhtmlOpen(book, book.title, " xmlns:epub=\"http://www.idpf.org/2007/ops\"") +
           "<body>\n<nav epub:type=\"toc\" id=\"toc\">\n<h1>" + escapeMarkup(book.title) + "</h1>\n<ol>\n" + items +
           "</ol>\n</nav>\n</body>\n</html>\n";
}

// The navigation document is in the manifest but not in the spine, so it is no page of the reading
// order.
std::string packageDocument(const Book& book, const std::string& navPath) {
    std::string manifest = "<item id=\"nav\" href=\"" + escapeMarkup(navPath) +
                           "\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n";
    std::string spine;
    for (size_t i = 0; i < book.documents.size(); ++i) {
        // The same id goes into the manifest and the spine: the first document is "doc1" in both.
        // The spine follows the order of book.documents, which is thereby the reading order.
        const std::string id = "doc" + std::to_string(i + 1);
        manifest += "<item id=\"" + id + "\" href=\"" + escapeMarkup(book.documents[i].path) + "\" media-type=\"" +
                    mediaTypeOf(book.documents[i].path) + "\"/>\n";
        spine += "<itemref idref=\"" + id + "\"/>\n";
    }
    // Numbered under a prefix of their own, so "file1" cannot clash with "doc1"; ids must be
    // unique within the package.
    for (size_t i = 0; i < book.files.size(); ++i)
        manifest += "<item id=\"file" + std::to_string(i + 1) + "\" href=\"" + escapeMarkup(book.files[i].path) +
                    "\" media-type=\"" + book.files[i].mediaType + "\"/>\n";
    const std::string lang = escapeMarkup(book.lang);
    // The unique-identifier attribute refers to the id of the dc:identifier element, so the two
    // "book-id" strings have to stay alike.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" xml:lang=\"" +
           lang + "\">\n<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<dc:identifier id=\"book-id\">" +
           escapeMarkup(book.identifier) + "</dc:identifier>\n<dc:title>" + escapeMarkup(book.title) +
           "</dc:title>\n<dc:language>" + lang + "</dc:language>\n<meta property=\"dcterms:modified\">" +
           book.modified + "</meta>\n</metadata>\n<manifest>\n" + manifest + "</manifest>\n<spine>\n" + spine +
           "</spine>\n</package>\n";
}
