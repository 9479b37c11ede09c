// The article object: loading and freeing, its pictures, strokes and glyph sets, drawing with
// hover detection, and the ALT text.
#include "article/Article.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "article/textMetrics.h"
#include "article/wrapInt.h"
#include "base/clock.h"
#include "base/debug.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"

namespace {

// 20 ms a pixel is 50 pixels a second.
constexpr uint32_t ALT_SCROLL_MS = 20;  // an ALT text wider than its box moves a pixel this often

constexpr const char* FALLBACK_FACE = "DATA/fonts/arial.ttf";

}  // namespace

// Resolves the colour escapes of an ALT text: "\\" is one backslash, "\" followed by anything else
// up to and including the next space is read as a hexadecimal colour for what follows.
void resolveAltEscapes(const char* text, int colour, std::string& chars, std::vector<int>& colours) {
    // Both outputs grow in step, one colour per character shown. With the text "a\FF0000 b" they
    // end as "ab" and the starting colour followed by 0xFF0000; the space that closes the escape
    // is not shown.
    chars.clear();
    colours.clear();
    // Each branch consumes at least as many characters as it appends, so the result is never
    // longer than the text. prepareAltColours relies on this to write it back in place.
    for (const char* p = text; *p;) {
        if (*p != '\\') {
            chars += *p++;
            colours.push_back(colour);
            continue;
        }
        if (p[1] == '\\') {
            chars += '\\';
            colours.push_back(colour);
            p += 2;
            continue;
        }
        // A single backslash at the very end is dropped.
        if (p[1] == 0) break;
        const char* start = p + 1;
        const char* space = std::strchr(start, ' ');
        const char* end = space ? space + 1 : start + std::strlen(start);
        // The cap limits just what is scanned for the number; p still moves past the whole escape.
        // If no number can be read, the escape disappears and the colour stays as it was.
        std::string escape(start, std::min<size_t>(end - start, 1023));
        unsigned value = 0;
        if (std::sscanf(escape.c_str(), "%X", &value) == 1) colour = static_cast<int>(value);
        p = end;
    }
}

Expected<std::unique_ptr<Article>> Article::open(const char* name, int oneColumn) {
    std::unique_ptr<Article> article(new Article(oneColumn));
    std::snprintf(article->fileName, sizeof article->fileName, "%s", name);
    // The lines are finished as they are closed: link targets, link boxes, packed tops.
    KW_TRY(article->parse(name));
    article->prepareAltColours();
    KW_TRY(article->finishLinksTable());
    article->loadHistory();
    article->buildLineIndex();
    // The room the ALT box's scratch texts can need, taken now rather than in a frame.
    article->altScratchTarget.reserve(4096);
    article->altScratchChars.reserve(2048);
    article->altScratchColours.reserve(2048);
    // Set after the last step that can fail, since the destructor takes it as leave to write the
    // history.
    article->opened_ = true;
    return article;
}

Article::~Article() {
    // A half-built article only frees what it made: no history line, no log line on the way
    // from its error to the reader's stop.
    if (opened_) saveHistory();
    freeEverything();
}

// Each loop moves the list head on before it frees the record, because the next pointer lives
// inside that record. hoverTarget borrows a link's target string, so it must not be read after
// this.
void Article::freeEverything() {
    KW_FREE(altText);
    KW_FREE(altColours);
    altText = nullptr;
    altColours = nullptr;
    while (PicturePlacement* p = placements) {
        placements = p->next;
        KW_FREE(p);
    }
    while (ArticlePicture* p = pictures) {
        pictures = p->next;
        freePix(p->pix);
        KW_FREE(p);
    }
    while (LinkTarget* l = links) {
        links = l->next;
        KW_FREE(l->target);
        KW_FREE(l);
    }
    while (FontCacheEntry* f = fonts) {
        fonts = f->next;
        // A copied record shares its strips with the entry it was copied from, so the record alone
        // is freed here; the strips belong to the other entry.
        if (f->isCopy)
            KW_FREE(f->font);
        else
            FontPool::freeGlyphSet(f->font);
        KW_FREE(f);
    }
    while (LineStroke* s = strokes) {
        strokes = s->next;
        KW_FREE(s);
    }
    // The lines live in the arena, so the pointer is dropped without walking the list.
    lines = nullptr;
    records.release();  // every line with its runs and their texts
}

// Must run once per text: altText is overwritten with its resolved form, and a second pass would
// take a backslash that is meant to be shown for the start of a colour. Without a text, altColours
// stays null.
void Article::prepareAltColours() {
    if (!altText || !altText[0]) return;
    std::string chars;
    std::vector<int> colours;
    resolveAltEscapes(altText, altColour, chars, colours);
    // Sized by the unresolved text, which is at least as long as the resolved one, so the colours
    // fit, and so does the text with its terminator copied back below.
    altColours = static_cast<int*>(KW_MALLOC(static_cast<int>(std::strlen(altText) * sizeof(int))));
    std::copy(colours.begin(), colours.end(), altColours);
    std::memcpy(altText, chars.c_str(), chars.size() + 1);
}

Expected<GlyphSet*> Article::preloadGlyphs(const char* faceName, int width, int height, int bold, int italic,
                                           int underline) {
    for (FontCacheEntry* e = fonts; e; e = e->next) {
        if (fnamecmp(e->faceName, faceName) != 0) continue;
        const GlyphSet* f = e->font;
        bool sameSize = f->pointWidth == width && f->pointHeight == height && f->bold == bold && f->italic == italic;
        // A bitmap set matches on its face name alone: asked for at 10 x 12 and later at 20 x 24,
        // it is the same set. Other faces must also agree in size, bold and italic.
        if (!sameSize && !f->isBitmap) continue;
        if (f->underline == underline) return e->font;
        // The same glyphs with the other underline flag: a copy of the record sharing its strips.
        auto* copy = static_cast<FontCacheEntry*>(KW_MALLOC(sizeof(FontCacheEntry)));
        std::memcpy(copy->faceName, e->faceName, sizeof copy->faceName);
        copy->font = static_cast<GlyphSet*>(KW_MALLOC(sizeof(GlyphSet)));
        std::memcpy(copy->font, f, sizeof(GlyphSet));
        copy->font->underline = underline;
        copy->isCopy = 1;
        copy->next = fonts;
        fonts = copy;
        return copy->font;
    }
    // The entry joins the list only with its glyph set: an error on the way frees it.
    DebugBlock<FontCacheEntry> entry(static_cast<FontCacheEntry*>(KW_MALLOC(sizeof(FontCacheEntry))));
    std::snprintf(entry->faceName, sizeof entry->faceName, "%s", faceName);
    Expected<GlyphSet*> made = fontPool->makeGlyphSet(faceName, width, height, bold, italic, underline);
    if (!made.ok()) return made.takeError();
    entry->font = *made;
    KW_LOG("GLYPHS_PRELOADER: [%s] %i %i %i %i %i", faceName, width, height, bold, italic, underline);
    // A null set without an error means the pool does not have the face, and that alone leads to
    // the fallback; an error has already ended the call above.
    if (!entry->font) {
        KW_LOG("Font not in colection - defaulting facename ...");
        // The entry is filed under the fallback's name, so a later request for that face can find
        // it, while one for the missing name asks the pool again.
        std::snprintf(entry->faceName, sizeof entry->faceName, "%s", FALLBACK_FACE);
        made = fontPool->makeGlyphSet(FALLBACK_FACE, width, height, bold, italic, underline);
        if (!made.ok()) return made.takeError();
        entry->font = *made;
        if (!entry->font) return KW_ERROR("\n Glyph cannot be preloaded !");
    }
    entry->next = fonts;
    fonts = entry.release();
    return fonts->font;
}

Status Article::addPicture(int x, int y, const char* baseName, const char* alterName, int isLink, int linkId) {
    if (!baseName) return KW_ERROR("Internal error !");
    // Names are compared whole, with any scroll speeds, so "sea.png" and "sea.png*5*0" are two
    // pictures with separate scroll state. The pointer handed out stays good until freeEverything,
    // as list records do not move.
    auto find = [this](const char* name) -> Expected<Pix*> {
        for (ArticlePicture* p = pictures; p; p = p->next)
            if (fnamecmp(p->name, name) == 0) return &p->pix;
        return loadPicture(name);
    };
    Expected<Pix*> found = find(baseName);
    if (!found.ok()) return found.takeError();
    Pix* base = *found;
    Pix* alter = nullptr;
    if (alterName) {
        found = find(alterName);
        if (!found.ok()) return found.takeError();
        alter = *found;
    }
    auto* placement = static_cast<PicturePlacement*>(KW_MALLOC(sizeof(PicturePlacement)));
    *placement = {x, y, isLink, alter ? 1 : 0, base, alter, linkId, placements};
    // New placements go to the front and drawPage walks from there, so where two pictures overlap
    // the one added earlier is painted later and ends on top.
    placements = placement;
    // Different sizes are logged and accepted; the hit test goes by the base picture's size even
    // while the other is shown.
    if (alter && (alter->width != base->width || alter->height != base->height))
        KW_LOG("basePixDimensions != alterPixDimensions");
    return {};
}

Expected<Pix*> Article::loadPicture(const char* name) {
    KW_LOG("Adding picture [%s]", name);
    if (!name || !name[0]) return KW_ERROR("Internal error!");
    std::string file = name;
    int speedX = 0, speedY = 0;
    // "sea.png*10*-5" gives the file "sea.png" with speeds 10 and -5. A star without two numbers
    // after it is an error, and "*0*0" loads the file as a still picture.
    if (const char* star = std::strchr(name, '*')) {
        if (std::sscanf(star, "*%i*%i", &speedX, &speedY) < 2) return KW_ERROR("Cannot scan pix scroll values!");
        KW_LOG("Scrolling pix found witch values [%i][%i]", speedX, speedY);
        file.assign(name, star);
    }
    // The record joins the list only with its picture: a failed load (which leaves pix untouched)
    // frees it.
    DebugBlock<ArticlePicture> picture(static_cast<ArticlePicture*>(KW_MALLOC(sizeof(ArticlePicture))));
    std::snprintf(picture->name, sizeof picture->name, "%s", name);
    if (speedX != 0 || speedY != 0) {
        picture->scrolling = 1;
        picture->speedX = speedX;
        picture->speedY = speedY;
    }
    KW_TRY(loadPix(file.c_str(), &picture->pix));
    picture->next = pictures;
    pictures = picture.release();
    return &pictures->pix;
}

void Article::addStroke(int x1, int x2, int y1, int y2, int colour) {
    auto* stroke = static_cast<LineStroke*>(KW_MALLOC(sizeof(LineStroke)));
    *stroke = {x1, x2, y1, y2, colour, strokes};
    strokes = stroke;
}

void Article::setMouse(int x, int y) {
    mouseX = x;
    mouseY = y;
}

void Article::clearHover() {
    hoverLinkId = -1;
    hoverTarget = nullptr;
}

const char* Article::hoveredTarget() const { return hoverTarget; }

void Article::draw(int ox, int hoverMode, int drawLeft, int drawRight) {
    // Needs the page division done, as it reads pageTops. The two positions have opposite signs:
    // leftTop is the content row at the top of the window, while rightOffset is already the amount
    // to add. A right page starting at row 600 has rightOffset -600, so a line at 610 lands on row
    // 10.
    if (firstDraw == 1) {
        leftTop = pageTops[0];
        firstDraw = 0;
        if (twoPage) rightOffset = pageCount >= 2 ? -pageTops[1] : NO_PAGE;
    }
    // The hover is settled before anything is drawn, so the link under the mouse gets its colour
    // and picture in this same frame. The left page is tried first. In other modes the previous
    // hover stays.
    if (hoverMode == 1) {
        int id = linkHitAt(ox, subWrap(0, leftTop));
        if (id == -1 && twoPage) id = linkHitAt(addWrap(ox, 320), rightOffset);
        clearHover();
        if (LinkTarget* l = linkWithId(id)) {
            hoverLinkId = id;
            hoverTarget = l->target;
        }
    }
    if (drawLeft) drawPage(ox, subWrap(0, leftTop));
    if (twoPage && drawRight) drawPage(addWrap(ox, 320), rightOffset);
}

bool Article::lineVisible(const TextLine* line, int px, int py) const {
    int64_t top = static_cast<int64_t>(line->y) + py;
    int64_t left = static_cast<int64_t>(line->x) + px;
    return top >= 0 && top + line->height <= window.height && left + line->width >= 0 && left < window.width;
}

// Positions in list order of the lines whose top lies in the window's rows, in list order.
void Article::visibleLineIds(int py, std::vector<int>& out) const {
    out.clear();
    // The content row at the top of the window is -py: with py -600 and a height of 200, tops from
    // 600 to 800 are taken. Lines that stick out at the bottom are among them, and lineVisible
    // drops those later.
    int64_t first = -static_cast<int64_t>(py);
    int64_t last = first + window.height;
    auto begin = std::lower_bound(index.tops.begin(), index.tops.end(), first);
    for (auto it = begin; it != index.tops.end() && *it <= last; ++it)
        out.push_back(index.byTop[it - index.tops.begin()]);
    // The search yields lines by height on the page; sorting the positions restores list order,
    // which decides what is painted last and which link is hit first.
    std::sort(out.begin(), out.end());
}

void Article::drawPage(int px, int py) {
    for (PicturePlacement* p = placements; p; p = p->next) {
        // isLink has to be tested as well: a picture without a link has linkId -1, which equals
        // hoverLinkId when nothing is hovered.
        bool alter = p->isLink && p->hasAlter && p->linkId == hoverLinkId;
        blit(alter ? *p->alterPix : *p->basePix, addWrap(p->x, px), addWrap(p->y, py), window, BLIT_KEYED, 1.0f);
    }
    for (LineStroke* s = strokes; s; s = s->next)
        drawLine(addWrap(s->x1, px), addWrap(s->x2, px), addWrap(s->y1, py), addWrap(s->y2, py),
                 static_cast<uint32_t>(s->colour), window);
    visibleLineIds(py, scratchIds);
    for (int id : scratchIds) drawTextLine(index.lineOrder[id], px, py);
}

void Article::drawTextLine(const TextLine* line, int px, int py) {
    if (!lineVisible(line, px, py)) return;
    for (const TextRun* r = line->runs; r; r = r->next) {
        uint32_t colour = r->colour;
        // Hovering wins over visited, and a link that is neither keeps the run's own colour.
        if (r->isLink) {
            if (r->linkId == hoverLinkId)
                colour = static_cast<uint32_t>(activeLinkColour);
            else if (r->link && r->link->used)
                colour = static_cast<uint32_t>(visitedLinkColour);
        }
        drawTextAt(r->font, r->text, r->x + px, r->y + py, colour, r->antialias, r->letterSpacing, r->wordSpacing,
                   window);
    }
}

int Article::lineHitAt(const TextLine* line, int px, int py) const {
    if (!line->hasLink || !lineVisible(line, px, py)) return -1;
    for (const TextRun* r = line->runs; r; r = r->next)
        if (r->isLink &&
            hitTextAt(r->font, r->text, r->x + px, r->y + py, r->letterSpacing, r->wordSpacing, mouseX, mouseY))
            return r->linkId;
    return -1;
}

int Article::pictureHitAt(int px, int py) const {
    for (const PicturePlacement* p = placements; p; p = p->next) {
        if (!p->isLink) continue;
        int64_t x = static_cast<int64_t>(p->x) + px, y = static_cast<int64_t>(p->y) + py;
        if (x <= mouseX && mouseX <= x + p->basePix->width && y <= mouseY && mouseY <= y + p->basePix->height)
            return p->linkId;
    }
    return -1;
}

int Article::linkHitAt(int px, int py) {
    // Text links are tried before pictures, in keeping with drawPage, which paints text over them.
    // scratchIds is shared with drawPage, so neither may run inside the other's loop.
    visibleLineIds(py, scratchIds);
    for (int id : scratchIds) {
        int hit = lineHitAt(index.lineOrder[id], px, py);
        if (hit != -1) return hit;
    }
    return pictureHitAt(px, py);
}

Status Article::drawAlt(int x, int y, Pix* box) {
    if (!box || !box->pixels) return {};
    const char* hoverText = nullptr;
    if (hoverTarget) {
        // The target is looked at through a 4096-byte buffer. The scratch texts keep their room
        // from frame to frame, so drawing the box allocates nothing once it has been drawn.
        altScratchTarget.assign(hoverTarget, strnlen(hoverTarget, 4095));
        // "a.art:ALT:Next" shows "Next". With no marker, or nothing after it, hoverText stays null
        // and the article's own text is drawn instead.
        size_t at = altScratchTarget.find(":ALT:");
        if (at != std::string::npos && at + 5 < altScratchTarget.size()) hoverText = altScratchTarget.c_str() + at + 5;
    }
    if (!hoverText) {
        if (altText && altText[0]) drawAltText(altText, altColours, static_cast<int>(std::strlen(altText)), x, y, box);
        return {};
    }
    // At most 2046 characters pass, and resolving adds none, so the result stays within the 2048
    // reserved by open.
    if (std::strlen(hoverText) >= 2047) return KW_ERROR("ALT tag is too long!");
    resolveAltEscapes(hoverText, altColour, altScratchChars, altScratchColours);
    drawAltText(altScratchChars.c_str(), altScratchColours.data(), static_cast<int>(altScratchChars.size()), x, y, box);
    return {};
}

void Article::drawAltText(const char* chars, const int* colours, int count, int x, int y, Pix* box) {
    int width = measureText(altFont, chars).width;
    int offset = 0;
    if (width > box->width) {
        uint32_t now = kwTicks();
        // Zero means the scroll has not started. The unsigned difference stays right when the tick
        // count wraps round.
        if (altScrollStart == 0) altScrollStart = now;
        // For a text 300 wide, 1000 ms give offset -50, and 6000 ms bring it back to 0. The width
        // exceeds the box's here, so the divisor is not zero.
        offset = -static_cast<int>(((now - altScrollStart) / ALT_SCROLL_MS) % static_cast<uint32_t>(width));
        // Asks for the frame in which the next pixel step falls due: 1007 ms after the start, that
        // is 13 ms from now.
        requestFrameAt(now + ALT_SCROLL_MS - (now - altScrollStart) % ALT_SCROLL_MS);
    }
    int baseline = altFont ? y + altFont->stripHeight : y + 12;
    // A scrolling text is drawn twice, the second copy one text width further right, so that it
    // fills the space the first leaves behind and the wrap shows no jump.
    int passes = width > box->width ? 2 : 1;
    for (int pass = 0; pass < passes; pass++) {
        // A font's advances can take the pen past int; each character is drawn at its pen held to
        // int, where one far off the box stays off it.
        int64_t pen = static_cast<int64_t>(x) + offset + static_cast<int64_t>(pass) * width;
        // Characters are drawn singly because each has its own colour; drawTextAt's result moves
        // the pen to the next one.
        for (int i = 0; i < count; i++) {
            char one[2] = {chars[i], 0};
            const int at = static_cast<int>(std::clamp<int64_t>(pen, INT_MIN, INT_MAX));
            pen += drawTextAt(altFont, one, at, baseline, static_cast<uint32_t>(colours[i]), altAntialias, 0, 0, *box);
        }
    }
}
