// One article's layout as one flow of XHTML paragraphs: the reader's display lines in the order
// the layout made them (so two-page spreads and two columns read as one column), the lines the
// layout broke joined again, the writer's lines kept apart, the runs as styled spans, pictures and
// rules where they stand, links as the book resolves them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "export/exportText.h"

class Article;
struct GlyphSet;
struct PicturePlacement;
struct Pix;

// What the conversion of an article asks of the book.
struct FlowHooks {
    // The href of a link target, or empty to keep the text without a link.
    std::function<std::string(const char* target)> hrefOf;
    // The path of a placed picture's file, and its alt text (UTF-8).
    std::function<std::string(const Pix* picture)> pictureFile;
    std::function<std::string(const PicturePlacement& placement)> altOf;
    // The CSS font-family of a run's glyph set (null: the fixed font).
    std::function<std::string(const GlyphSet* font)> familyOf;
};

struct ArticleFlow {
    std::string body;   // UTF-8 markup
    std::string title;  // the TITLE text without its colour escapes, UTF-8; empty without one
    // The link targets in reading order of their first text, with that text (UTF-8).
    std::vector<std::pair<std::string, std::string>> linkTexts;
    int strokesLeftOut = 0;  // drawn lines that are not horizontal rules
};

ArticleFlow convertArticle(const Article& article, CodePageText& text, const FlowHooks& hooks);

// The ALT text of a link target without its colour escapes, in the code page; empty without one.
std::string altTextOf(const char* target);
