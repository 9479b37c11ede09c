// The documents of a book as files: each article's body wrapped as an XHTML content document (the
// EPUB) or as an HTML5 page (the site), the EPUB's navigation document and package document.
#pragma once
#include <string>

#include "export/exportBook.h"

std::string xhtmlDocument(const Book& book, const BookDocument& document);
// An HTML5 page with a link back to the index (`indexPath`) above the article.
std::string htmlDocument(const Book& book, const BookDocument& document, const std::string& indexPath);
// The EPUB's navigation document: the index article's ART: links with their texts (the index
// itself when it has none).
std::string navDocument(const Book& book);
// The package document; `navPath` is the navigation document's path beside it.
std::string packageDocument(const Book& book, const std::string& navPath);
