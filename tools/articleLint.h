// The check's warnings about mistakes the reader survives silently in an article: in its source
// (tags it does not know, a link never closed, UTF-8 text) and in its layout (characters a face
// cannot draw, pictures and text that do not fit the panel's article area or overlap).
#pragma once
#include <string>
#include <vector>

class Article;
class FontPool;

// One warning: the article's source line (0 when none can be told) and the message.
struct ArticleWarning {
    int line;
    std::string message;
};

// Where a panel shows articles, in screen pixels.
struct ArticleArea {
    std::string panel;    // the panel file's DATA/ name
    int width = 0;        // the area spans x 0 ... width - 1
    int textX = 0;        // where the article's x 0 lies
    int scrollbarX = -1;  // the scrollbar's columns when it lies beside the area's rows, else -1
    int scrollbarWidth = 0;
};

// The source line that first holds `text` (1 for the first); 0 when none does, or for no text.
int sourceLineOf(const std::string& source, const std::string& text);
// Reads the source bytes as the parser splits them into lines and tags.
std::vector<ArticleWarning> sourceWarnings(const std::string& source);
// Characters of the article's text runs, its title and its links' ALT texts that the face they are
// drawn in (a TrueType face or bitmap font) has no glyph for (the fixed font draws every code).
std::vector<ArticleWarning> glyphWarnings(const Article& article, const FontPool& pool, const std::string& source);
// Text lines that overlap a picture.
std::vector<ArticleWarning> overlapWarnings(const Article& article, const std::string& source);
// Pictures and text lines that reach past the area's right edge, and text under the scrollbar.
std::vector<ArticleWarning> areaWarnings(const Article& article, const ArticleArea& area, const std::string& source);
