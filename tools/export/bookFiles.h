// Writing a converted magazine: the EPUB 3 book (one ZIP file) and the static HTML site (a folder).
// Either appears whole under its name or not at all: it is made under a temporary name beside it
// and renamed into place, so an export cut short leaves nothing behind.
#pragma once
#include <string>

#include "base/Error.h"
#include "export/exportBook.h"

// "mimetype" first and stored, META-INF/container.xml, the package and navigation documents, the
// content documents, the style sheet, pictures and fonts under OEBPS/. Every entry carries the
// book's modification time, so the same magazine gives the same bytes. "Cannot write [path] !"
// when the file cannot be made.
Status writeEpub(const Book& book, const std::string& path);

// index.html, a page per article and picture, style.css, and pictures/, fonts/, documents/. A
// folder already there is replaced. "Cannot write [folder] !" when the folder cannot be made.
Status writeHtmlSite(const Book& book, const std::string& folder);
