// One article loaded, laid out and ready to draw: its lines of text, pictures, strokes, links and
// ALT text, its page division and scroll position. The viewer opens one for every article it
// shows and deletes it before opening the next; the destructor of an article that opened appends
// to the links history.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "article/LinksTable.h"
#include "article/RecordArena.h"
#include "article/TextLine.h"
#include "base/Error.h"
#include "gfx/gfx.h"

struct GlyphSet;

// rightOffset when there is no right page: everything lands far outside the window.
constexpr int NO_PAGE = -100000000;
constexpr int MAX_PAGES = 32000;

struct PicturePlacement {
    int x;  // top-left in content coordinates
    int y;
    int isLink;
    int hasAlter;
    Pix* basePix;
    Pix* alterPix;  // shown instead of basePix while the link is hovered; may be null
    int linkId;     // -1 if none
    PicturePlacement* next;
};

// A picture loaded for the article, one per distinct file name; placements share it.
struct ArticlePicture {
    int scrolling;
    int speedX;  // pixels per second
    int speedY;
    float shiftedX;  // whole pixels already scrolled
    float shiftedY;
    char name[512];
    Pix pix;
    ArticlePicture* next;
};

struct LineStroke {
    int x1;
    int x2;
    int y1;
    int y2;
    int colour;
    LineStroke* next;
};

struct FontCacheEntry {
    char faceName[512];
    GlyphSet* font;
    int isCopy;  // the glyph-set record is this article's own copy of another entry's
    FontCacheEntry* next;
};

// Resolves the colour escapes of an ALT text: "\\" is one backslash, "\" followed by anything else
// up to and including the next space is read as a hexadecimal colour for what follows. `chars`
// gets the text shown, `colours` the colour of each of its characters, starting in `colour`.
void resolveAltEscapes(const char* text, int colour, std::string& chars, std::vector<int>& colours);

class Article {
public:
    // Parses and lays out the article file `name` (a resource name) and reads the links history:
    // the article, or the first error met (broken markup, a glyph set or a picture name that
    // cannot be had, too many links), with the message the reader shows. A failed open has
    // freed what it made and written no history.
    static Expected<std::unique_ptr<Article>> open(const char* name, int oneColumn);
    ~Article();
    Article(const Article&) = delete;
    Article& operator=(const Article&) = delete;

    // Loading (parse.cpp, layout.cpp, Article.cpp). parse, preloadGlyphs, addPicture and
    // loadPicture return the first error they meet.
    Status parse(const char* name);
    // The steps that need a finished line, done as the layout closes it, and what is left of them
    // once the last line is closed (layout.cpp).
    void finishLine(TextLine* line);
    void finishLines();
    // The article's glyph set for a face and style, made on first use; the fallback face when the
    // face is not in the pool; an error when neither can be made, or that of the pool's
    // makeGlyphSet (nothing is added to the list then).
    Expected<GlyphSet*> preloadGlyphs(const char* faceName, int width, int height, int bold, int italic, int underline);
    Status addPicture(int x, int y, const char* baseName, const char* alterName, int isLink, int linkId);
    // Loads a picture named "file" or "file*speedX*speedY" (a scrolling one) into the article's
    // list; an error for an empty name, speeds that cannot be read, or the error of loadPix
    // (nothing is added to the list then).
    Expected<Pix*> loadPicture(const char* name);
    void addStroke(int x1, int x2, int y1, int y2, int colour);

    // Drawing (Article.cpp). x = -1 means the mouse is outside the article area.
    void setMouse(int x, int y);
    void draw(int ox, int hoverMode, int drawLeft, int drawRight);
    // The hovered link's ALT text (or the article's title) in `box`; an error, with nothing
    // drawn, when the hovered target's ALT text is too long.
    Status drawAlt(int x, int y, Pix* box);
    void clearHover();
    const char* hoveredTarget() const;

    // Links and history (LinksTable.cpp).
    int registerLink(const char* target);
    // Builds the links table again from the lines and pictures; an error when it overflows.
    Status buildLinksTable();
    void loadHistory();
    void saveHistory();
    void registerUsedLink(const char* target);
    int firstVisibleLink() const;
    int lastVisibleLink() const;
    void selectLink(int index);
    int linkIdAt(int index) const;

    // Text export (saveAsText.cpp): the article's source file without its markup tags into the
    // first free "DATA/saved/fil_%i.txt", counting on from exportCounter. Nothing is written, and
    // nothing reported, when the article file or the output cannot be opened; an error when a
    // path cannot be locked.
    Status saveAsText(int& exportCounter) const;

    // Scrolling pictures (pixScroll.cpp): an error when a picture is too wide, or too tall to
    // move by one row, for the rotation buffer.
    Status pixScrollUpdate();

    // Paging and scrolling (paging.cpp). setWindow divides the article into pages when the
    // window's height changes: an error when that makes too many pages.
    Status setWindow(const Pix& view);
    void home();
    void end();
    void pageUp();
    void pageDown();
    void lineUp();
    void lineDown();
    int nextLineStep();
    int scrollToFraction(float fraction);
    void applyScrollTarget();
    float position() const;
    void getScroll(int* leftTopOut, int* rightOffsetOut) const;
    void setScroll(int newLeftTop, int newRightOffset);

    int oneColumn;
    int manualOverload = 0;
    uint32_t pixScrollStart = 0;
    uint32_t altScrollStart = 0;
    int activeLinkColour = 0xFF0000;
    int visitedLinkColour = 0x0000FF;
    int pageTops[MAX_PAGES];
    int pageCount = 0;
    float scrollFraction = 0;
    int snapLeftTop = 0;
    int snapRightOffset = 0;
    LinkBox linksTable[LINKS_TABLE_SIZE];
    int linkCount = 0;
    char fileName[1024] = {};
    int lineScroll = 1;
    int pageScroll = 1;
    int singleStep = 1;
    int doubleStep = 1;
    int twoPage = 0;
    int mouseX = 0;
    int mouseY = 0;
    Pix window;
    Pix* activeWindow = nullptr;
    int leftTop = 0;
    int docHeight = 0;
    int hoverLinkId = -1;
    const char* hoverTarget = nullptr;
    char* altText = nullptr;
    int* altColours = nullptr;
    int altColour = -1;
    int altAntialias = 0;
    GlyphSet* altFont = nullptr;
    PicturePlacement* placements = nullptr;
    ArticlePicture* pictures = nullptr;
    LinkTarget* links = nullptr;
    TextLine* lines = nullptr;
    FontCacheEntry* fonts = nullptr;
    LineStroke* strokes = nullptr;
    int rightOffset = 0;
    int firstDraw = 1;
    // Holds the lines, runs and run texts.
    RecordArena records;

private:
    explicit Article(int oneColumnSetting) : oneColumn(oneColumnSetting) {}

    // Lines as looked up by paging and drawing, built once the layout is fixed, so that no step
    // scans every line: lineOrder in list order, byTop sorted by y, byBottom sorted by y + height.
    // The page division works on these packed arrays alone and never touches the line records: its
    // working flags are `assigned`.
    struct LineIndex {
        std::vector<TextLine*> lineOrder;
        std::vector<int> ys;       // y of lineOrder[p]
        std::vector<int> heights;  // height of lineOrder[p]
        std::vector<int> byTop;
        std::vector<int> byBottom;
        std::vector<int> tops;               // y of byTop[i]
        std::vector<int64_t> bottomsByTop;   // y + height of byTop[i]
        std::vector<int64_t> bottoms;        // y + height of byBottom[i]
        std::vector<int64_t> minBottomFrom;  // smallest bottom among byTop[i..]
        std::vector<int> stepFrom;           // largest height among byTop[i..] ending at minBottomFrom[i]
        std::vector<uint8_t> assigned;       // the page division's flag of lineOrder[p]
        int tallest = 0;
    };

    void prepareAltColours();
    void buildLineIndex();
    void freeEverything();
    void drawPage(int px, int py);
    void drawTextLine(const TextLine* line, int px, int py);
    int linkHitAt(int px, int py);
    int lineHitAt(const TextLine* line, int px, int py) const;
    int pictureHitAt(int px, int py) const;
    bool lineVisible(const TextLine* line, int px, int py) const;
    void visibleLineIds(int py, std::vector<int>& out) const;
    void drawAltText(const char* chars, const int* colours, int count, int x, int y, Pix* box);

    Status divideIntoPages(int height);
    int pagesAtOrAbove() const;
    void showSpread(int leftPage);
    void lastSpread();
    void snapToLines();
    void rightPageAfterLineMove();
    // The smallest top among the lines with y <= above and y + height >= below, or INT64_MIN.
    // With a hint, the search starts where the hint says and leaves its answer there.
    int64_t topOfLineAcross(int64_t above, int64_t below, size_t* hint = nullptr) const;
    int lastPage() const;

    LinkTarget* linkWithId(int id) const;
    void resolveLineLinks(TextLine* line);
    // false once the table is full.
    bool addLinkBox(int id, int x, int y, int width, int height);
    void collectLineLinkBoxes(const TextLine* line);
    // The links table: the text links' boxes, the picture links' boxes, sorted into reading order;
    // an error when they do not fit.
    Status finishLinksTable();

    LineIndex index;
    // The text links' boxes, in line-list order; the links table starts with them.
    std::vector<LinkBox> textLinkBoxes;
    std::vector<int> scratchIds;
    // The hovered link's ALT text as drawAlt reads it.
    std::string altScratchTarget;
    std::string altScratchChars;
    std::vector<int> altScratchColours;
    // Look-ups of the link targets by text and by id.
    std::unordered_map<std::string, int> linkIds;
    std::vector<LinkTarget*> linksById;
    // Set once open has finished: only an article that opened writes the links history.
    bool opened_ = false;
};
