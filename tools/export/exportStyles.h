// The book's style sheet: the TrueType faces the articles use as embedded fonts, the bitmap and
// fixed fonts as generic families, and the page in the magazine's colours on the background of the
// first panel's article area.
#pragma once
#include <map>
#include <string>

#include "base/Error.h"
#include "export/exportBook.h"

class Article;
struct GlyphSet;

class BookStyles {
public:
    // The CSS font-family of a run's glyph set in `article` (null: the fixed font); a TrueType face
    // is embedded from its first use on.
    std::string familyOf(const Article& article, const GlyphSet* font, ExportReport& report);
    // Adds the font files and "style.css" to the book; the error of reading a face's file.
    Status finish(Book& book);

private:
    struct Face {
        std::string family;
        std::string path;  // in the book
    };
    std::map<std::string, Face> faces_;  // by the face's DATA/ name, in name order
};
