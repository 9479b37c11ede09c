#include "articleLint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "article/Article.h"
#include "article/parse.h"
#include "base/debug.h"
#include "font/FontPool.h"
#include "font/TtfFont.h"

namespace {

constexpr int RIGHT_PAGE_X = 320;  // where a spread's right page starts
constexpr size_t TAG_SHOWN = 40;   // how much of an unknown tag a warning quotes

// The source's lines as the parser reads them, without their line ends.
std::vector<std::string> sourceLines(const std::string& source) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < source.size()) {
        size_t end = source.find('\n', at);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// The code point of the UTF-8 sequence at `at` and its length, or 0: only the forms text written
// in UTF-8 by mistake is made of, so that the code page's own letters (a capital and a Polish
// lower-case letter can pair up like a UTF-8 sequence of Cyrillic or IPA) do not count. Those are
// Latin letters (U+0080 to U+017F), punctuation and symbols (three bytes from E2) and anything of
// four bytes.
size_t utf8SequenceAt(const std::string& s, size_t at, uint32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    const size_t length = lead >= 0xC2 && lead <= 0xC5 ? 2 : lead == 0xE2 ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > s.size()) return 0;
    codePoint = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[at + i]);
        if (!isContinuation(c)) return 0;
        codePoint = codePoint << 6 | (c & 0x3F);
    }
    return length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF) ? 0 : length;
}

std::string hexBytes(const std::string& s, size_t at, size_t length) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", static_cast<unsigned char>(s[at + i]));
        out += byte;
    }
    return out;
}

void utf8Warning(const std::string& line, int number, std::vector<ArticleWarning>& out) {
    for (size_t at = 0; at < line.size(); ++at) {
        uint32_t codePoint = 0;
        if (size_t length = utf8SequenceAt(line, at, codePoint)) {
            char unicode[16];
            std::snprintf(unicode, sizeof unicode, "U+%04X", unsigned(codePoint));
            out.push_back({number, "the bytes " + hexBytes(line, at, length) + " read as UTF-8 (" + unicode +
                                       "); article text is 8-bit, one byte a character of the magazine's code "
                                       "page"});
            return;
        }
    }
}

// Walks the tags of one line as the parser does: the text of TITLE, AUTHOR and KEYWORDS runs to
// its "<#END#>"; every other tag to its "#>".
void tagWarnings(const std::string& line, int number, int& openLink, std::string& openTag,
                 std::vector<ArticleWarning>& out) {
    size_t at = 0;
    while ((at = line.find("<#", at)) != std::string::npos) {
        const char* keyword = line.c_str() + at + 2;
        const size_t tagEnd = line.find("#>", at + 2);
        if (!std::strncmp(keyword, "TITLE#>", 7) || !std::strncmp(keyword, "AUTHOR#>", 8) ||
            !std::strncmp(keyword, "KEYWORDS#>", 10)) {
            const size_t end = line.find("<#END#>", at + 2);
            if (end == std::string::npos) return;  // the parser's own error
            at = end + 7;
            continue;
        }
        const std::string tag = line.substr(at, tagEnd == std::string::npos ? std::string::npos : tagEnd + 2 - at);
        if (!isTagKeyword(keyword)) {
            const std::string shown = tag.size() > TAG_SHOWN ? tag.substr(0, TAG_SHOWN) + "..." : tag;
            out.push_back({number, "unknown tag " + shown + ": the reader passes over it"});
        } else if (!std::strncmp(keyword, "LINK:", 5)) {
            openLink = number;
            openTag = tag;
        } else if (!std::strncmp(keyword, "ENDL#>", 6)) {
            openLink = 0;
        }
        if (tagEnd == std::string::npos) return;  // the parser's own error
        at = tagEnd + 2;
    }
}

// The article's glyph sets by the face they were made from.
std::map<const GlyphSet*, std::string> faceNames(const Article& article) {
    std::map<const GlyphSet*, std::string> names;
    for (const FontCacheEntry* e = article.fonts; e; e = e->next) names[e->font] = e->faceName;
    return names;
}

const TtfFont* poolFace(const FontPool& pool, std::string face) {
    const size_t mask = face.find(":MSK:");
    if (mask != std::string::npos) face.resize(mask);
    for (const std::unique_ptr<TtfFont>& f : pool.fonts)
        if (fnamecmp(f->name, face.c_str()) == 0) return f.get();
    return nullptr;
}

bool hasGlyph(const GlyphSet& set, const TtfFont* face, unsigned char c) {
    if (c < 32 || c == ' ') return true;  // control codes and the space draw nothing anyway
    if (set.isBitmap) return set.glyphWidth[c] > 0 || set.advance[c] > 0;
    return !face || face->glyphIndex(c) != 0;  // a face not in the pool fell back, as logged
}

std::string lineText(const TextLine& line) {
    std::string longest;
    for (const TextRun* r = line.runs; r; r = r->next)
        if (r->text && std::strlen(r->text) > longest.size()) longest = r->text;
    const size_t first = longest.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : longest.substr(first, longest.find_last_not_of(' ') + 1 - first);
}

// The horizontal extent of a line's inked runs; false for a line of blanks only.
bool lineExtent(const TextLine& line, int& left, int& right) {
    bool any = false;
    for (const TextRun* r = line.runs; r; r = r->next) {
        if (!r->text || std::strspn(r->text, " ") == std::strlen(r->text)) continue;
        left = any ? std::min(left, r->x) : r->x;
        right = any ? std::max(right, r->x + r->width) : r->x + r->width;
        any = true;
    }
    return any;
}

std::string pictureName(const Article& article, const Pix* pix) {
    for (const ArticlePicture* p = article.pictures; p; p = p->next)
        if (&p->pix == pix) return p->name;
    return "?";
}

std::string quoted(const std::string& text) {
    const size_t shown = 30;
    return "\"" + (text.size() > shown ? text.substr(0, shown) + "..." : text) + "\"";
}

// Whether `at` lies between a "<#TITLE#>", "<#AUTHOR#>" or "<#KEYWORDS#>" and its "<#END#>".
bool insideHeaderText(const std::string& source, size_t at) {
    const size_t lineStart = source.rfind('\n', at) + 1;  // npos + 1 is 0
    for (const char* open : {"<#TITLE#>", "<#AUTHOR#>", "<#KEYWORDS#>"}) {
        for (size_t o = source.find(open, lineStart); o != std::string::npos && o < at; o = source.find(open, o + 1)) {
            const size_t end = source.find("<#END#>", o);
            if (end != std::string::npos && at < end && source.find('\n', o) > at) return true;
        }
    }
    return false;
}

}  // namespace

int sourceLineOf(const std::string& source, const std::string& text) {
    if (text.empty()) return 0;
    const size_t first = source.find(text);
    if (first == std::string::npos) return 0;
    // The title, author and keywords are no text of the page: a match there counts only when no
    // other is found.
    size_t at = first;
    for (; at != std::string::npos; at = source.find(text, at + 1))
        if (!insideHeaderText(source, at)) break;
    if (at == std::string::npos) at = first;
    return 1 + int(std::count(source.begin(), source.begin() + long(at), '\n'));
}

std::vector<ArticleWarning> sourceWarnings(const std::string& source) {
    std::vector<ArticleWarning> out;
    int openLink = 0;
    std::string openTag;
    const std::vector<std::string> lines = sourceLines(source);
    for (size_t i = 0; i < lines.size(); ++i) {
        utf8Warning(lines[i], int(i) + 1, out);
        tagWarnings(lines[i], int(i) + 1, openLink, openTag, out);
    }
    if (openLink)
        out.push_back({openLink, "the link " + openTag + " is still open at the end of the article (no <#ENDL#>)"});
    return out;
}

std::vector<ArticleWarning> glyphWarnings(const Article& article, const FontPool& pool, const std::string& source) {
    std::vector<ArticleWarning> out;
    const std::map<const GlyphSet*, std::string> faces = faceNames(article);
    std::set<std::pair<std::string, unsigned char>> told;
    const auto checkText = [&](const GlyphSet& font, const char* text, int line) {
        auto face = faces.find(&font);
        const std::string faceName = face == faces.end() ? "?" : face->second;
        const TtfFont* ttf = font.isBitmap ? nullptr : poolFace(pool, faceName);
        for (const char* p = text; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (hasGlyph(font, ttf, c) || !told.insert({faceName, c}).second) continue;
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", c);
            out.push_back(
                {line, faceName + " has no glyph for the character " + code + ": it shows as a box or not at all"});
        }
    };
    for (const TextLine* line = article.lines; line; line = line->next)
        for (const TextRun* r = line->runs; r; r = r->next)
            if (r->font && r->text) checkText(*r->font, r->text, sourceLineOf(source, r->text));
    // The ALT box shows the title and every link's ALT text in the title's face (the fixed font,
    // which draws every code, when there is no title).
    if (!article.altFont) return out;
    const size_t title = source.rfind("<#TITLE#>");  // a later title replaces an earlier one
    if (article.altText && title != std::string::npos)
        checkText(*article.altFont, article.altText,
                  1 + int(std::count(source.begin(), source.begin() + long(title), '\n')));
    std::string chars;
    std::vector<int> colours;
    for (const LinkTarget* l = article.links; l; l = l->next) {
        const char* alt = std::strstr(l->target, ":ALT:");
        if (!alt) continue;
        resolveAltEscapes(alt + 5, 0, chars, colours);
        checkText(*article.altFont, chars.c_str(), sourceLineOf(source, l->target));
    }
    return out;
}

std::vector<ArticleWarning> overlapWarnings(const Article& article, const std::string& source) {
    std::vector<ArticleWarning> out;
    for (const TextLine* line = article.lines; line; line = line->next) {
        int left = 0, right = 0;
        if (!lineExtent(*line, left, right)) continue;
        for (const PicturePlacement* p = article.placements; p; p = p->next) {
            const Pix& pix = *p->basePix;
            const bool across = left < p->x + pix.width && p->x < right;
            const bool down = line->y < p->y + pix.height && p->y < line->y + line->height;
            if (!across || !down) continue;
            const std::string text = lineText(*line);
            out.push_back({sourceLineOf(source, text), "the text " + quoted(text) + " overlaps the picture " +
                                                           pictureName(article, p->basePix) +
                                                           " (the picture takes no "
                                                           "room of its own: move the text below it with GOTO)"});
        }
    }
    return out;
}

std::vector<ArticleWarning> areaWarnings(const Article& article, const ArticleArea& area, const std::string& source) {
    std::vector<ArticleWarning> out;
    // A spread shows every page on the right as well.
    const int originX = area.textX + (article.twoPage ? RIGHT_PAGE_X : 0);
    const std::string where = " of " + area.panel + "'s article area (" + std::to_string(area.width) + " px)";
    for (const PicturePlacement* p = article.placements; p; p = p->next) {
        const int right = originX + p->x + p->basePix->width;
        if (right <= area.width) continue;
        const std::string name = pictureName(article, p->basePix);
        out.push_back({sourceLineOf(source, name), "the picture " + name + " (" + std::to_string(p->basePix->width) +
                                                       " px wide) reaches past the right edge" + where});
    }
    for (const TextLine* line = article.lines; line; line = line->next) {
        int left = 0, right = 0;
        if (!lineExtent(*line, left, right)) continue;
        const std::string text = lineText(*line);
        const int screenRight = originX + right;
        if (screenRight > area.width) {
            out.push_back(
                {sourceLineOf(source, text), "the text " + quoted(text) + " reaches past the right edge" + where});
        } else if (area.scrollbarX >= 0 && screenRight > area.scrollbarX &&
                   area.textX + left < area.scrollbarX + area.scrollbarWidth) {
            out.push_back({sourceLineOf(source, text),
                           "the text " + quoted(text) + " runs under the scrollbar of " + area.panel});
        }
    }
    return out;
}
