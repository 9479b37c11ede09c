// quillwort-tool layout NAME [--height H] [--one-column]: builds the article NAME as the reader
// does, divides it into pages for a 640-wide window H high, and prints everything the layout made
// as one JSON object.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "article/Article.h"
#include "articleSession.h"
#include "base/debug.h"
#include "engine/ReaderServices.h"
#include "font/GlyphSet.h"

namespace {

// A JSON string whatever the code page: bytes 0x80-0xFF as \u0080-\u00ff, control characters
// as \uXXXX.
std::string jsonString(const char* text) {
    // A null pointer gives the bare JSON word null, while an empty string gives a pair of quotes,
    // so the two stay distinct in the output.
    if (!text) return "null";
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20 || *p >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", *p);
            out += buf;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

// Nine significant digits are enough for any finite float to be read back as exactly the same
// value.
std::string number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

// Lists are kept newest first; the output shows them in the order made.
template <typename T>
std::vector<const T*> inOrderMade(const T* head) {
    // Collects the pointers from newest to oldest, then copies them backwards. The vector only
    // borrows the nodes, so the list must stay alive and unchanged while it is used.
    std::vector<const T*> out;
    for (const T* p = head; p; p = p->next) out.push_back(p);
    return std::vector<const T*>(out.rbegin(), out.rend());
}

// Builds the JSON text in one string, with each write method appending one named member. The comma
// before a name depends on the shared flag `first`, so the order of key, beginItem and endItem
// calls matters. An instance is good for one write(), because neither the text nor the flag is
// reset.
class LayoutWriter {
public:
    explicit LayoutWriter(const Article& a) : art(a) {}

    void write() {
        out += "{";
        field("docHeight", art.docHeight);
        field("manualOverload", art.manualOverload);
        field("oneColumn", art.oneColumn);
        field("twoPage", art.twoPage);
        field("lineScroll", art.lineScroll);
        field("pageScroll", art.pageScroll);
        field("singleStep", art.singleStep);
        field("doubleStep", art.doubleStep);
        field("activeLinkColour", art.activeLinkColour);
        field("visitedLinkColour", art.visitedLinkColour);
        field("altColour", art.altColour);
        key("title");
        out += art.altText ? jsonString(art.altText) : "null";
        key("pageTops");
        // The page tops are bare numbers without names, so their commas are placed here by index
        // and not through `first`.
        out += "[";
        for (int i = 0; i < art.pageCount; i++) {
            if (i) out += ",";
            out += std::to_string(art.pageTops[i]);
        }
        out += "]";
        writeLines();
        writeStrokes();
        writePlacements();
        writeLinks();
        writeTable();
        out += "}\n";
        std::fputs(out.c_str(), stdout);
    }

private:
    // Writes a comma unless this is the first name in the current object, then clears the flag.
    // The caller must append exactly one value next.
    void key(const char* name) {
        if (!first) out += ",";
        first = false;
        out += "\"";
        out += name;
        out += "\":";
    }
    // Integers and flags both come here, so a bool prints as 0 or 1, not as true or false. A float
    // would also convert to this overload and lose its fraction, which is why the spacings go
    // through number().
    void field(const char* name, long long value) {
        key(name);
        out += std::to_string(value);
    }
    // The value is appended unescaped, so it must already be valid JSON, such as the result of
    // jsonString, number or fontOf.
    void field(const char* name, const std::string& raw) {
        key(name);
        out += raw;
    }
    // Leaves the array open; the caller appends the closing bracket itself.
    void open(const char* name) {
        key(name);
        out += "[";
    }
    // Whether an item needs a comma is the caller's to track, since `first` is restarted here for
    // the names inside the new object.
    void beginItem(bool firstItem) {
        out += firstItem ? "{" : ",{";
        first = true;
    }
    // Back in the enclosing object, a name has already been written, so the next key needs its
    // comma. This also holds after an item without members.
    void endItem() {
        out += "}";
        first = false;
    }

    // The face name is not taken from the glyph set but found by comparing pointers in the
    // article's font list. A font missing from that list gets an empty face, and its other values
    // are still printed.
    std::string fontOf(const GlyphSet* font) {
        if (!font) return "null";
        const char* face = "";
        for (const FontCacheEntry* e = art.fonts; e; e = e->next)
            if (e->font == font) face = e->faceName;
        return "{\"face\":" + jsonString(face) + ",\"width\":" + std::to_string(font->pointWidth) +
               ",\"height\":" + std::to_string(font->pointHeight) + ",\"bold\":" + std::to_string(font->bold) +
               ",\"italic\":" + std::to_string(font->italic) + ",\"underline\":" + std::to_string(font->underline) +
               "}";
    }

    void writeLines() {
        open("lines");
        bool firstLine = true;
        for (const TextLine* l : inOrderMade(art.lines)) {
            beginItem(firstLine);
            firstLine = false;
            field("x", l->x);
            field("y", l->y);
            field("width", l->width);
            field("height", l->height);
            field("hasLink", l->hasLink);
            field("needsJustify", l->needsJustify);
            open("runs");
            bool firstRun = true;
            // Runs are printed in the order of their list, without the reversal used for the
            // lines.
            for (const TextRun* r = l->runs; r; r = r->next) {
                beginItem(firstRun);
                firstRun = false;
                field("x", r->x);
                field("y", r->y);
                field("width", r->width);
                field("height", r->height);
                field("justifyMode", r->justifyMode);
                field("limit", r->limit);
                field("letterSpacing", number(r->letterSpacing));
                field("wordSpacing", number(r->wordSpacing));
                field("colour", r->colour);
                field("antialias", r->antialias);
                field("isLink", r->isLink);
                field("linkId", r->linkId);
                field("font", fontOf(r->font));
                field("text", jsonString(r->text));
                endItem();
            }
            out += "]";
            endItem();
        }
        out += "]";
    }

    void writeStrokes() {
        open("strokes");
        bool firstItem = true;
        for (const LineStroke* s : inOrderMade(art.strokes)) {
            beginItem(firstItem);
            firstItem = false;
            field("x1", s->x1);
            field("x2", s->x2);
            field("y1", s->y1);
            field("y2", s->y2);
            field("colour", s->colour);
            endItem();
        }
        out += "]";
    }

    // A placement holds only a pointer to a Pix, which is matched by address against the Pix
    // embedded in each of the article's pictures. With no match the result is null, as for a
    // missing picture.
    std::string pictureName(const Pix* pix) {
        if (!pix) return "null";
        for (const ArticlePicture* p = art.pictures; p; p = p->next)
            if (&p->pix == pix) return jsonString(p->name);
        return "null";
    }

    void writePlacements() {
        open("placements");
        bool firstItem = true;
        for (const PicturePlacement* p : inOrderMade(art.placements)) {
            beginItem(firstItem);
            firstItem = false;
            field("x", p->x);
            field("y", p->y);
            field("isLink", p->isLink);
            field("hasAlter", p->hasAlter);
            field("linkId", p->linkId);
            field("base", pictureName(p->basePix));
            field("alter", pictureName(p->alterPix));
            endItem();
        }
        out += "]";
    }

    void writeLinks() {
        open("links");
        bool firstItem = true;
        for (const LinkTarget* l : inOrderMade(art.links)) {
            beginItem(firstItem);
            firstItem = false;
            field("id", l->id);
            field("target", jsonString(l->target));
            field("used", l->used);
            field("fromHistory", l->fromHistory);
            endItem();
        }
        out += "]";
    }

    void writeTable() {
        open("linksTable");
        // The table is an array, not a linked list, so it is printed by index and its order is
        // kept.
        for (int i = 0; i < art.linkCount; i++) {
            const LinkBox& b = art.linksTable[i];
            beginItem(i == 0);
            field("linkId", b.linkId);
            field("x", b.x);
            field("y", b.y);
            field("width", b.width);
            field("height", b.height);
            endItem();
        }
        out += "]";
    }

    // Held by reference, so the article must outlive the writer.
    const Article& art;
    std::string out;
    bool first = true;
};

int runLayout(int argc, char** argv) {
    ArticleOptions options;
    if (!parseArticleOptions(argc, argv, false, false, options)) return usageError("layout");
    ReaderServices services;
    // Fonts are started before the article is opened, and `services` is declared first so that it
    // is destroyed after the article.
    orFatal(services.startFonts());
    auto article = orFatal(Article::open(options.name, options.oneColumn));
    // Paging needs only the window's size; nothing is drawn.
    Pix view;
    view.width = options.width;
    view.height = options.height;
    orFatal(article->setWindow(view));
    LayoutWriter(*article).write();
    article.reset();
    return 0;
}

ToolCommand cmd{"layout", "NAME [--height H] [--one-column]", runLayout};

}  // namespace
