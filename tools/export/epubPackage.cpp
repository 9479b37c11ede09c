// The EPUB 3 book as a ZIP file, written with libzip.
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "export/bookFiles.h"
#include "export/exportDocuments.h"

namespace {

constexpr const char* CONTAINER =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles>\n<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "</rootfiles>\n</container>\n";

// The archive being written; discarded (nothing written) unless closed.
struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

time_t parseModified(const std::string& text) {
    struct tm utc {};
    if (!strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc)) return 0;
    return timegm(&utc);
}

class EpubWriter {
public:
    EpubWriter(zip_t* zip, time_t modified) : zip_(zip), modified_(modified) {}

    // The bytes stay in `texts_` until the archive is closed: libzip reads them then.
    bool add(const std::string& name, std::string bytes, bool stored) {
        texts_.push_back(std::make_unique<std::string>(std::move(bytes)));
        const std::string& kept = *texts_.back();
        zip_source_t* source = zip_source_buffer(zip_, kept.data(), kept.size(), 0);
        if (!source) return false;
        const zip_int64_t index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        const zip_uint64_t at = zip_uint64_t(index);
        return zip_set_file_compression(zip_, at, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1) == 0 &&
               zip_file_set_mtime(zip_, at, modified_, 0) == 0;
    }

private:
    zip_t* zip_;
    time_t modified_;
    std::vector<std::unique_ptr<std::string>> texts_;
};

}  // namespace

Status writeEpub(const Book& book, const std::string& path) {
    // libzip writes the archive under a temporary name beside `path` and renames it when it is
    // closed; discarded, it leaves nothing.
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) return KW_ERROR("Cannot write [%s] !", path.c_str());
    bool ok;
    {
        EpubWriter out(zip.get(), parseModified(book.modified));
        ok = out.add("mimetype", "application/epub+zip", true) && out.add("META-INF/container.xml", CONTAINER, false) &&
             out.add("OEBPS/content.opf", packageDocument(book, "nav.xhtml"), false) &&
             out.add("OEBPS/nav.xhtml", navDocument(book), false);
        for (const BookDocument& d : book.documents)
            ok = ok && out.add("OEBPS/" + d.path, xhtmlDocument(book, d), false);
        // Pictures come compressed already.
        for (const BookFile& f : book.files) ok = ok && out.add("OEBPS/" + f.path, f.bytes, f.mediaType != "text/css");
        if (ok) ok = zip_close(zip.get()) == 0;
    }
    if (!ok) return KW_ERROR("Cannot write [%s] !", path.c_str());
    zip.release();  // closed
    return {};
}
