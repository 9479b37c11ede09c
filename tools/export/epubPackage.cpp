// The EPUB 3 book as a ZIP file.
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>

#include "export/ZipWriter.h"
#include "export/bookFiles.h"
#include "export/exportDocuments.h"
#include "resfs/ReplacingFile.h"

namespace {

constexpr const char* CONTAINER =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles>\n<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "</rootfiles>\n</container>\n";

constexpr size_t STREAM_BUFFER = size_t(1) << 16;  // the many small headers and texts in few writes

std::tm parseModified(const std::string& text) {
    std::tm utc{};
    if (!strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc)) return std::tm{};
    return utc;
}

bool addBook(ZipWriter& zip, const Book& book, std::deque<std::string>& texts) {
    using Method = ZipWriter::Method;
    // The made texts stay in `texts` until the archive is written: stored entries keep views.
    auto made = [&](const std::string& name, std::string bytes, Method method) {
        texts.push_back(std::move(bytes));
        return zip.add(name, texts.back(), method);
    };
    bool ok = made("mimetype", "application/epub+zip", Method::STORED) &&
              made("META-INF/container.xml", CONTAINER, Method::DEFLATED) &&
              made("OEBPS/content.opf", packageDocument(book, "nav.xhtml"), Method::DEFLATED) &&
              made("OEBPS/nav.xhtml", navDocument(book), Method::DEFLATED);
    for (const BookDocument& d : book.documents)
        ok = ok && made("OEBPS/" + d.path, xhtmlDocument(book, d), Method::DEFLATED);
    // Pictures come compressed already, and fonts gain little.
    for (const BookFile& f : book.files)
        ok = ok && zip.add("OEBPS/" + f.path, f.bytes, f.mediaType == "text/css" ? Method::DEFLATED : Method::STORED);
    return ok;
}

}  // namespace

Status writeEpub(const Book& book, const std::string& path) {
    ZipWriter zip(parseModified(book.modified));
    std::deque<std::string> texts;  // grows without moving what it holds
    if (!addBook(zip, book, texts)) return KW_ERROR("Cannot write [%s] !", path.c_str());
    // Written under a temporary name beside `path` and renamed into place once whole.
    ReplacingFile file = ReplacingFile::create(path);
    if (!file) return KW_ERROR("Cannot write [%s] !", path.c_str());
    std::setvbuf(file.get(), nullptr, _IOFBF, STREAM_BUFFER);
    if (!zip.write(file.get()) || !file.commit()) return KW_ERROR("Cannot write [%s] !", path.c_str());
    return {};
}
