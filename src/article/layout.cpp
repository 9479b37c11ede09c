// Line layout: every piece of text the parser meets is measured with the current font, broken at
// the justification limit when automatic breaking is on, and gathered into display lines whose
// runs share one bottom edge. At the end of the file the content height is fixed and the lines
// that ask for it are justified.
#include <algorithm>
#include <cstring>

#include "article/parse.h"
#include "article/textMetrics.h"
#include "article/wrapInt.h"
#include "base/debug.h"

namespace {

// Copies text up to its first CR or LF (or `length` bytes) with each TAB as 8 spaces. Text that
// the expansion makes longer than the buffer is cut at the buffer's end.
int expandTabs(const char* text, int length, char* out) {
    int n = 0;
    for (int i = 0; i < length && text[i] && text[i] != '\r' && text[i] != '\n'; i++) {
        int copies = text[i] == '\t' ? 8 : 1;
        char c = text[i] == '\t' ? ' ' : text[i];
        for (int k = 0; k < copies && n < ARTICLE_LINE_SIZE - 1; k++) out[n++] = c;
    }
    out[n] = 0;
    return n;
}

// Removes leading and trailing spaces; a text of spaces only becomes empty.
char* trim(char* s, int& length) {
    while (length > 0 && *s == ' ') s++, length--;
    while (length > 0 && s[length - 1] == ' ') length--;
    s[length] = 0;
    return s;
}

// Removes trailing spaces and TABs.
void trailingTrim(char* s, int& length) {
    while (length > 0 && (s[length - 1] == ' ' || s[length - 1] == '\t')) length--;
    s[length] = 0;
}

// Removes leading spaces unless the text is spaces only.
char* leadingStrip(char* s, int& length) {
    int k = 0;
    while (k < length && s[k] == ' ') k++;
    if (k == length) return s;
    length -= k;
    return s + k;
}

// The last space at an index from 1 to n - 1, or 0 when there is none.
int lastSpaceBefore(const char* s, int n) {
    for (int i = n - 1; i >= 1; i--)
        if (s[i] == ' ') return i;
    return 0;
}

bool hasVisible(const char* s, int length) {
    for (int i = 0; i < length; i++)
        if (s[i] != '\t' && s[i] != '\r' && s[i] != '\n') return true;
    return false;
}

void setLineFlags(TextLine* line) {
    line->needsJustify = 0;
    line->hasLink = 0;
    for (TextRun* r = line->runs; r; r = r->next) {
        if (r->justifyMode != 0) line->needsJustify = 1;
        if (r->isLink) line->hasLink = 1;
    }
}

}  // namespace

void ParseState::docHeightFollows() { art.docHeight = std::max(art.docHeight, cursorY); }

Status ParseState::updateFont() {
    if (!fontDirty) return {};
    Expected<GlyphSet*> font = art.preloadGlyphs(faceName, fontWidth, fontHeight, bold, italic, underline);
    if (!font.ok()) return font.takeError();
    currentFont = *font;
    fontDirty = 0;
    return {};
}

int ParseState::spaceWidth() { return measureText(currentFont, " ").width; }

TextRun* ParseState::makeRun(const char* text, int length, int mode, const TextSize* knownSize) {
    // The run and its text are one record.
    auto* run = static_cast<TextRun*>(art.records.allocate(sizeof(TextRun) + length + 1));
    run->text = reinterpret_cast<char*>(run + 1);
    std::memcpy(run->text, text, length);
    run->text[length] = 0;
    run->justifyMode = mode;
    run->limit = justificationLimit;
    run->colour = currentColour;
    run->antialias = antialias;
    run->font = currentFont;
    run->isLink = currentLink != -1;
    run->linkId = currentLink != -1 ? currentLink : -1;
    TextSize size = knownSize ? *knownSize : measureText(currentFont, run->text);
    run->width = size.width;
    run->height = size.height;
    return run;
}

TextLine* ParseState::newLine(int x, int y) {
    auto* line = static_cast<TextLine*>(art.records.allocate(sizeof(TextLine)));
    line->x = x;
    line->y = y;
    line->next = art.lines;
    art.lines = line;
    return line;
}

// A display line holding one run, closed at once; the cursor moves below it.
void ParseState::lineOfItsOwn(int x, const char* text, int length, int mode, int breakKind) {
    TextLine* line = newLine(x, cursorY);
    line->breakKind = breakKind;
    TextRun* run = makeRun(text, length, mode);
    run->x = x;
    run->y = addWrap(cursorY, run->height);
    line->runs = run;
    line->width = run->width;
    line->height = run->height;
    line->needsJustify = run->justifyMode != 0;
    line->hasLink = run->isLink;
    cursorY = addWrap(cursorY, run->height);
    docHeightFollows();
    art.finishLine(line);  // last: the trim measures the run again
}

// Cuts the first piece of `rest` that the measured count n allows (at the last space before it,
// or at least one character) onto a line of its own at x0; rest and length move past it.
void ParseState::breakOffPiece(char*& rest, int& length, int n, int x0) {
    int breakKind = BROKEN_IN_WORD;
    if (n == 0) {
        n = 1;
    } else if (int space = lastSpaceBefore(rest, n)) {
        n = space;
        breakKind = BROKEN_AT_SPACE;
    }
    int pieceLength = n;
    std::memcpy(piece, rest, n);
    piece[n] = 0;
    char* p = trim(piece, pieceLength);
    rest += n;
    length -= n;
    lineOfItsOwn(x0, p, pieceLength, breakMode(), breakKind);
}

Status ParseState::placePlainLine(const char* text) {
    int length = expandTabs(text, ARTICLE_LINE_SIZE, segment);
    int x0 = cursorPosition;
    if (!autoBreak) {
        lineOfItsOwn(x0, segment, length, justifyMode);
        return {};
    }
    if (x0 >= justificationLimit) return KW_ERROR("Internal script error! (CursorPosition >= JustificationLimit)");
    if (static_cast<int64_t>(x0) + measureText(currentFont, segment).width < justificationLimit) {
        lineOfItsOwn(x0, segment, length, justifyMode);
        return {};
    }
    int available = std::max(1, subWrap(subWrap(justificationLimit, x0), spaceWidth()));
    char* rest = segment;
    for (;;) {
        rest = trim(rest, length);
        int n = fitText(currentFont, rest, available);
        if (n == -1) return {};
        if (length <= n) {
            lineOfItsOwn(x0, rest, length, justifyMode);
            return {};
        }
        breakOffPiece(rest, length, n, x0);
    }
}

void ParseState::appendRun(const char* text, int length, const TextSize* knownSize) {
    TextRun* run = makeRun(text, length, justifyMode, knownSize);
    run->x = cursorPosition;
    run->y = cursorY;
    if (openLineTail)
        openLineTail->next = run;
    else
        openLine->runs = run;
    openLineTail = run;
    lineHeight = std::max(lineHeight, run->height);
    lineWidth = addWrap(lineWidth, run->width);
    cursorPosition = addWrap(cursorPosition, run->width);
    if (autoBreak && !firstOpenRun) firstOpenRun = run;
}

void ParseState::endLineByBreak(int breakKind) {
    if (openLine) {
        openLine->breakKind = breakKind;
        openLine->width = lineWidth;
        openLine->height = lineHeight;
        bool fromFirst = false;
        for (TextRun* r = openLine->runs; r; r = r->next) {
            if (r == firstOpenRun) fromFirst = true;
            if (fromFirst && r->justifyMode == 0) r->justifyMode = breakJustifyMode;
            r->y = addWrap(r->y, lineHeight);
        }
        setLineFlags(openLine);
        art.finishLine(openLine);
    }
    firstOpenRun = nullptr;
    cursorY = addWrap(cursorY, lineHeight);
    docHeightFollows();
    cursorPosition = 0;
    lineHeight = 0;
    lineWidth = 0;
    openLine = nullptr;
    openLineTail = nullptr;
}

// How a break just before `segment` falls: at a space when the segment or the open line's text
// has one there.
int ParseState::breakBefore(const char* segmentText) const {
    if (segmentText[0] == ' ') return BROKEN_AT_SPACE;
    const char* last = openLineTail ? openLineTail->text : "";
    size_t length = std::strlen(last);
    return length > 0 && last[length - 1] == ' ' ? BROKEN_AT_SPACE : BROKEN_IN_WORD;
}

void ParseState::placeSegment(const char* text, int textLength) {
    int length = expandTabs(text, textLength, segment);
    if (!openLine) {
        openLine = newLine(cursorPosition, cursorY);
        openLineTail = nullptr;
    }
    if (!autoBreak) {
        appendRun(segment, length);
        return;
    }
    TextSize size = measureText(currentFont, segment);
    int w = size.width;
    if (static_cast<int64_t>(cursorPosition) + w < justificationLimit) {
        appendRun(segment, length, &size);
        return;
    }
    if (cursorPosition >= justificationLimit) {
        endLineByBreak(breakBefore(segment));
        openLine = newLine(0, cursorY);
        if (w < justificationLimit) {
            appendRun(segment, length, &size);
            return;
        }
    }
    int n = fitText(currentFont, segment, subWrap(justificationLimit, cursorPosition));
    n = std::min(n, length);
    int s = 0;
    for (int i = n - 1; i >= 1; i--)
        if (segment[i] == ' ') {
            s = i;
            break;
        }
    char* rest = segment;
    if (s == 0 && n <= 10) {
        endLineByBreak(breakBefore(segment));
    } else {
        if (s == 0) s = n;
        int pieceLength = s;
        std::memcpy(piece, segment, s);
        trailingTrim(piece, pieceLength);
        if (pieceLength > 0) appendRun(piece, pieceLength);
        endLineByBreak(segment[s] == ' ' ? BROKEN_AT_SPACE : BROKEN_IN_WORD);
        rest = segment + s;
    }
    placeRest(rest);
}

// What a break leaves of a segment goes on new lines from x 0; the last piece stays open for the
// following segments of the input line.
void ParseState::placeRest(char* rest) {
    cursorPosition = 0;
    int available = std::max(1, subWrap(justificationLimit, spaceWidth()));
    int length = static_cast<int>(std::strlen(rest));
    for (;;) {
        if (length == 0) return;
        rest = leadingStrip(rest, length);
        int n = fitText(currentFont, rest, available);
        if (length <= n) {
            if (hasVisible(rest, length)) {
                openLine = newLine(cursorPosition, cursorY);
                openLineTail = nullptr;
                appendRun(rest, length);
            }
            return;
        }
        breakOffPiece(rest, length, n, 0);
    }
}

void ParseState::endTaggedLine() {
    cursorY = addWrap(cursorY, lineHeight);
    docHeightFollows();
    if (openLine) {
        openLine->width = lineWidth;
        openLine->height = lineHeight;
        for (TextRun* r = openLine->runs; r; r = r->next) r->y = addWrap(r->y, lineHeight);
        setLineFlags(openLine);
        art.finishLine(openLine);
    }
    openLine = nullptr;
    openLineTail = nullptr;
}

void ParseState::endOfFile() {
    for (PicturePlacement* p = art.placements; p; p = p->next) {
        int bottom = addWrap(p->y, p->basePix->height);
        if (p->isLink && p->hasAlter && p->alterPix) bottom = std::max(bottom, addWrap(p->y, p->alterPix->height));
        art.docHeight = std::max(art.docHeight, bottom);
    }
    art.docHeight = addWrap(art.docHeight, 20);
    TextLine* closing = newLine(0, art.docHeight);
    closing->width = 1;
    closing->height = 1;
    art.finishLine(closing);
    art.finishLines();
}

namespace {

// The last run of a line loses its trailing spaces and TABs and is measured again.
void trimLastRun(TextLine* line) {
    TextRun* last = line->runs;
    if (!last) return;
    while (last->next) last = last->next;
    int length = static_cast<int>(std::strlen(last->text));
    trailingTrim(last->text, length);
    TextSize size = measureText(last->font, last->text);
    last->width = size.width;
    last->height = size.height;
}

// Stretches the line's last group of justified runs to the limit of its first run.
void justifyLine(TextLine* line) {
    if (!line->needsJustify) return;
    TextRun* group = line->runs;
    for (TextRun* r = line->runs; r; r = r->next)
        if (r->justifyMode == 0) group = r->next;
    if (!group) return;
    int64_t left = group->x, right = static_cast<int64_t>(group->x) + group->width;
    for (TextRun* r = group; r; r = r->next) {
        left = std::min<int64_t>(left, r->x);
        right = std::max<int64_t>(right, static_cast<int64_t>(r->x) + r->width);
    }
    float w = static_cast<float>(right - left);
    float slack = static_cast<float>(group->limit - (static_cast<int64_t>(group->x) + (right - left)));
    // A group of zero width has nothing to share the slack with.
    if (slack <= 1.0f || w == 0.0f) return;
    line->width = group->limit;
    float carry = 0.0f;
    int x = group->x;
    for (TextRun* r = group; r; r = r->next) {
        if (r->justifyMode == 2) {
            float part = static_cast<float>(r->width) / w + carry;
            carry = 0.0f;
            float extra = part * slack;
            int gaps = std::max(1, static_cast<int>(std::strlen(r->text)) - 1);
            r->letterSpacing = extra / static_cast<float>(gaps);
            r->width = addWrap(r->width, static_cast<int>(extra));
        } else if (r->justifyMode == 1) {
            int spaces = static_cast<int>(std::count(r->text, r->text + std::strlen(r->text), ' '));
            if (spaces > 0) {
                float part = static_cast<float>(r->width) / w + carry;
                carry = 0.0f;
                float extra = part * slack;
                r->wordSpacing = extra / static_cast<float>(spaces);
                r->width = addWrap(r->width, static_cast<int>(extra));
            } else {
                r->wordSpacing = 0.0f;
                carry += static_cast<float>(r->width) / w;
            }
        }
        r->x = x;
        x = addWrap(x, r->width);
    }
}

}  // namespace

// What needs a finished line is done the moment the layout closes it, while its records are still
// in the caches: a long article's records then pass through memory once instead of once for every
// step. No line changes after it is closed, and each step looks at that one line only, so the
// result is that of the whole walks at the end of the file: the last run is trimmed and measured
// again and the line justified, its link runs get their targets and their boxes, and its top and
// height go into the packed arrays of the line index.
void Article::finishLine(TextLine* line) {
    trimLastRun(line);
    justifyLine(line);
    resolveLineLinks(line);
    collectLineLinkBoxes(line);
    index.lineOrder.push_back(line);
    index.ys.push_back(line->y);
    index.heights.push_back(line->height);
}

void Article::finishLines() {
    // Collected in the order made; the line list runs newest first.
    std::reverse(index.lineOrder.begin(), index.lineOrder.end());
    std::reverse(index.ys.begin(), index.ys.end());
    std::reverse(index.heights.begin(), index.heights.end());
    std::reverse(textLinkBoxes.begin(), textLinkBoxes.end());
}
