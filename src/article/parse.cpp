// The article parser: reads an article file line by line, cuts each line into text segments and
// tags written between "<#" and "#>", and lets the tags change the layout state and build the
// article's pictures, strokes and links. The text itself goes to the line layout (layout.cpp).
#include "article/parse.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "article/textMetrics.h"
#include "article/wrapInt.h"
#include "base/debug.h"
#include "resfs/LockedPath.h"

namespace {

// The tags and their keywords are two tables kept in step, one row of each per tag.
// clang-format off
enum Tag {
    // A value here is also the row of its keyword in KEYWORDS, and TAG_UNKNOWN, being last,
    // doubles as the number of rows. A new tag therefore goes before TAG_UNKNOWN, with its keyword
    // at the same place in the other table.
    TAG_MANUAL_OVERLOAD, TAG_TITLE, TAG_AUTHOR, TAG_KEYWORDS, TAG_FACENAME, TAG_BOLD, TAG_ITALIC,
    TAG_UNDERLINE, TAG_NBOLD, TAG_NITALIC, TAG_NUNDERLINE, TAG_ABREAK_ON1, TAG_ABREAK_ON2, TAG_ABREAK_ON,
    TAG_ABREAK_OFF, TAG_SIZE, TAG_COLOR, TAG_ACLC, TAG_VISLC, TAG_AA_OFF, TAG_AA_ON, TAG_HLINE, TAG_GOTO,
    TAG_COLUMNS, TAG_PICTURE, TAG_JUSTIFY1, TAG_JUSTIFY2, TAG_ENDJ, TAG_LINK, TAG_ENDL, TAG_SCROLL,
    TAG_PICLINK, TAG_FLINE, TAG_JLIMIT, TAG_UNKNOWN
};

// Keywords are compared as prefixes, case-sensitively, in this order; the first match decides.
const char* const KEYWORDS[] = {
    "ENABLE_MANUAL_OVERLOAD#>", "TITLE#>", "AUTHOR#>", "KEYWORDS#>", "FACENAME:", "BOLD#>", "ITALIC#>",
    "UNDERLINE#>", "NBOLD#>", "NITALIC#>", "NUNDERLINE#>", "ABREAK_ON1#>", "ABREAK_ON2#>", "ABREAK_ON#>",
    "ABREAK_OFF#>", "SIZE:", "COLOR:", "ACLC:", "VISLC:", "AA_OFF", "AA_ON", "HLINE#>", "GOTO:",
    "COLUMNS#>", "PICTURE:", "JUSTIFY1#>", "JUSTIFY2#>", "ENDJ#>", "LINK:", "ENDL#>", "SCROLL:",
    "PICLINK:", "FLINE:", "JLIMIT:",
};
// clang-format on

Tag matchTag(const char* kw) {
    // Most keywords carry their closing "#>" or a ":", so ABREAK_ON cannot match ABREAK_ON1.
    // AA_OFF and AA_ON carry neither, so whatever stands between them and the next "#>" is
    // ignored.
    for (int i = 0; i < TAG_UNKNOWN; i++)
        if (kw[0] == KEYWORDS[i][0] && std::strncmp(kw, KEYWORDS[i], std::strlen(KEYWORDS[i])) == 0)
            return static_cast<Tag>(i);
    return TAG_UNKNOWN;
}

// Not to be called with TAG_UNKNOWN, which has no row in KEYWORDS; handleTag tests for it first.
size_t keywordLength(Tag tag) { return std::strlen(KEYWORDS[tag]); }

// The terminator counts too: the last line of a file may have no newline, and fgets cuts an
// overlong line without one.
bool endsLine(char c) { return c == 0 || c == '\r' || c == '\n'; }

// "%i" takes the base from the prefix: "16" is 16, "0x10" is 16 and "010" is 8. Reading stops at
// the first character that does not fit, so a following ":" or "#>" does no harm.
Expected<int> readInt(const char* p) {
    int value = 0;
    if (std::sscanf(p, "%i", &value) != 1) return KW_ERROR("Error inside token !");
    return value;
}

Expected<uint32_t> readColour(const char* p) {
    unsigned value = 0;
    if (std::sscanf(p, "%X", &value) != 1) return KW_ERROR("Error inside token !");
    return uint32_t{value};
}

// The characters from p up to the first "#>"; the end of the line, a CR or a LF first is an error.
Expected<std::string> untilTagEnd(const char* p) {
    // The result leaves out the "#>" and no position is handed back; handleTag finds the same "#>"
    // again to learn where the line goes on.
    const char* q = p;
    while (!(q[0] == '#' && q[1] == '>')) {
        if (endsLine(*q)) return KW_ERROR("Unexpected end of token !");
        q++;
    }
    return std::string(p, q);
}

// The next ":" from p on the same line; with stopAtTagEnd a "#>" first counts as missing.
Expected<const char*> nextColon(const char* p, bool stopAtTagEnd) {
    // The pointer returned is at the colon itself, so callers add 1 to reach the next value.
    for (; !endsLine(*p); p++) {
        if (stopAtTagEnd && p[0] == '#' && p[1] == '>') break;
        if (*p == ':') return p;
    }
    return KW_ERROR("Unexpected end of token !");
}

// A coordinate: "+n" and "-n" are relative to base, anything else is read as it stands.
struct Coordinate {
    int value;   // resolved
    int number;  // as written, without its sign
    bool relative;
};

Expected<Coordinate> readCoordinate(const char* p, int base) {
    // A sign always means relative, so a negative absolute coordinate cannot be written: with base
    // 100, "-5" gives 95, while "5" gives 5.
    if (*p == '+' || *p == '-') {
        Expected<int> n = readInt(p + 1);
        if (!n.ok()) return n.takeError();
        return Coordinate{*p == '+' ? addWrap(base, *n) : subWrap(base, *n), *n, true};
    }
    Expected<int> n = readInt(p);
    if (!n.ok()) return n.takeError();
    return Coordinate{*n, *n, false};
}

// Whether what follows a tag on its input line shows any text: tags run from "<#" to the first
// "#>", and one left open drops the rest of the line.
bool showsText(const char* rest) {
    // Called on the text after an HLINE or GOTO tag to tell whether the open line is really
    // continued. In "<#BOLD#> \n" only a tag and blanks are left, so the answer is false; in
    // "<#BOLD#>x" it is true.
    for (const char* p = rest; *p;) {
        if (p[0] == '<' && p[1] == '#') {
            const char* close = std::strstr(p + 1, "#>");
            if (!close) return false;
            p = close + 2;
            continue;
        }
        if (!std::strchr(" \t\r\n", *p)) return true;
        p++;
    }
    return false;
}

// Ends the parse state's lifetime in its static block.
struct DestroyInPlace {
    // The state sits in static storage through placement new, so only the destructor may run; the
    // default deleter would try to free memory that never came from the heap.
    void operator()(ParseState* state) const { state->~ParseState(); }
};

// The extra byte holds the terminator, which memcpy takes along. The caller owns the block and
// gives it back with KW_FREE, as handleHeaderText does for a replaced title.
char* copyText(const std::string& s) {
    auto* text = static_cast<char*>(KW_MALLOC(static_cast<int>(s.size()) + 1));
    std::memcpy(text, s.c_str(), s.size() + 1);
    return text;
}

}  // namespace

bool isTagKeyword(const char* keyword) { return matchTag(keyword) != TAG_UNKNOWN; }

// On an early return the locals end in reverse order: the parse state, then the file, then the
// locked path. The normal way out closes the file and releases the path before endOfFile does the
// remaining layout.
Status Article::parse(const char* name) {
    KW_LOG("Parsing: [%s]", name);
    docHeight = 0;
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    FileHandle file = FileHandle::open(path->path(), "rb");
    if (!file) return KW_ERROR("Cannot open %s file !", path->path());
    // The state (some 30 KB of line buffers) lives in one static block: articles are parsed one
    // at a time. Its owner ends it on every way out.
    alignas(ParseState) static unsigned char storage[sizeof(ParseState)];
    // The constructor runs again for each article, so font, colours, cursor and pending flags
    // start from their defaults and nothing carries over from the article before. A parse started
    // inside another would overwrite the running state.
    std::unique_ptr<ParseState, DestroyInPlace> state(new (storage) ParseState(*this));
    KW_TRY(state->readLines(file.get()));
    file.reset();
    path->release();
    state->endOfFile();
    state.reset();
    KW_LOG("Parsing: done!");
    return {};
}

// Each pass takes its line from one of three places: the rest after a rule, the rest after a jump,
// or the file. HLINE and GOTO both end their input line at once, so at most one of the two is
// pending here.
Status ParseState::readLines(FILE* file) {
    char line[ARTICLE_LINE_SIZE];
    for (;;) {
        // The rule lies in the middle of an 8-pixel band: with cursorY at 100 the stroke is drawn
        // at 104 and the text goes on at 108.
        if (pendingRule) {
            art.addStroke(0, justificationLimit, addWrap(cursorY, 4), addWrap(cursorY, 4),
                          static_cast<int>(currentColour));
            cursorY = addWrap(cursorY, 8);
            docHeightFollows();
            // Cleared before processLine runs, because the pending rest may hold another HLINE
            // that sets the flag again.
            pendingRule = 0;
            cursorPosition = 0;
            std::strcpy(line, pendingText);
        } else {
            bool fromPending = false;
            if (pendingGoto) {
                pendingGoto = 0;
                cursorPosition = gotoX;
                cursorY = gotoY;
                // An empty rest means the tag was the last thing in the buffer, without even a
                // newline. The next file line is then read, which keeps gotoY but starts at
                // position 0 instead of gotoX.
                fromPending = pendingText[0] != 0;
                if (fromPending) std::strcpy(line, pendingText);
            }
            if (!fromPending) {
                if (!std::fgets(line, ARTICLE_LINE_SIZE, file)) return {};
                cursorPosition = 0;
                // The added space keeps an empty file line out of the blank-line branch of
                // processLine, whose set has no space in it; such a line is placed by
                // placePlainLine as a line holding one space.
                if (line[0] == '\n' || line[0] == '\r') std::strcpy(line, " \n");
            }
        }
        KW_TRY(processLine(line));
    }
}

Status ParseState::processLine(char* line) {
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t')) line[--length] = 0;
    // True for an empty line or one of tabs and line ends only. This is also where a bare "\n"
    // left pending after a rule or a jump arrives, moving the cursor down by the height of a
    // space.
    if (std::strspn(line, "\t\r\n") == length) {
        KW_TRY(updateFont());
        cursorY = addWrap(cursorY, measureText(currentFont, " ").height);
        docHeightFollows();
        return {};
    }
    if (!std::strstr(line, "<#")) {
        KW_TRY(updateFont());
        return placePlainLine(line);
    }
    return processTaggedLine(line);
}

// Alternates between a run of text, given to placeSegment, and a tag, given to handleTag, which
// says where to go on. The open-line fields are reset first, so text never joins a line of the
// previous input line.
Status ParseState::processTaggedLine(char* line) {
    openLine = nullptr;
    openLineTail = nullptr;
    lineHeight = 0;
    lineWidth = 0;
    firstOpenRun = nullptr;
    const char* p = line;
    for (;;) {
        const char* q = p;
        while (!endsLine(*q) && !(q[0] == '<' && q[1] == '#')) q++;
        // Adjacent tags leave nothing between them, so no segment is placed. The font is brought
        // up to date only here, before text, so several style tags in a row cost one update.
        if (q > p) {
            KW_TRY(updateFont());
            placeSegment(p, static_cast<int>(q - p));
        }
        if (endsLine(*q)) {
            endTaggedLine();
            return {};
        }
        // Counts over the whole article, unknown tags included, and before the tag is handled: the
        // first tag sees 1, which ENABLE_MANUAL_OVERLOAD depends on.
        tagCount++;
        Expected<const char*> next = handleTag(q + 2);
        if (!next.ok()) return next.takeError();
        p = *next;
        // Null comes from HLINE and GOTO, which have already called endTaggedLine; calling it
        // again here would end the line twice.
        if (!p) return {};
    }
}

void ParseState::setAutoBreak(int on, int mode) {
    autoBreak = on;
    breakJustifyMode = mode;
}

// With the ":FIXED" face there is no font to remake, so only the flag is stored. It is not lost: a
// later FACENAME with another face marks the font dirty.
void ParseState::setStyle(int& flag, int value) {
    flag = value;
    if (std::strcmp(faceName, ":FIXED") != 0) fontDirty = 1;
}

// Header texts, HLINE and GOTO return their own place to go on. The other tags break out of the
// switch and share the search for "#>" at the end.
Expected<const char*> ParseState::handleTag(const char* kw) {
    Tag tag = matchTag(kw);
    const char* args = tag == TAG_UNKNOWN ? kw : kw + keywordLength(tag);
    switch (tag) {
        case TAG_MANUAL_OVERLOAD:
            // Being first matters because COLUMNS, SCROLL and JLIMIT test manualOverload at the
            // moment they are read; tags read earlier would have missed it.
            if (tagCount != 1) return KW_ERROR("<#ENABLE_MANUAL_OVERLOAD#> Must be parsed as first !");
            art.manualOverload = 1;
            KW_LOG("Manual overload is enabled");
            break;
        case TAG_TITLE:
            return handleHeaderText(args, "<#END#>", "Error in <#TITLE#> token !", 1);
        case TAG_AUTHOR:
            return handleHeaderText(args, "<#END#>", "Error in <#AUTHOR#> token !", 0);
        case TAG_KEYWORDS:
            return handleHeaderText(args, "<#END#>", "Error in <#KEYWORDS#> token !", 2);
        case TAG_FACENAME: {
            Expected<std::string> untilEnd = untilTagEnd(args);
            if (!untilEnd.ok()) return untilEnd.takeError();
            const std::string& face = *untilEnd;
            // ":FIXED" stands for having no glyph set: the font pointer is cleared and nothing is
            // left to make. Any other name only marks the font dirty, and updateFont acts on it
            // before the next text.
            if (face == ":FIXED") {
                currentFont = nullptr;
                fontDirty = 0;
            } else {
                fontDirty = 1;
            }
            std::snprintf(faceName, sizeof faceName, "%s", face.c_str());
            break;
        }
        case TAG_BOLD:
            setStyle(bold, 1);
            break;
        case TAG_ITALIC:
            setStyle(italic, 1);
            break;
        case TAG_UNDERLINE:
            setStyle(underline, 1);
            break;
        case TAG_NBOLD:
            setStyle(bold, 0);
            break;
        case TAG_NITALIC:
            setStyle(italic, 0);
            break;
        case TAG_NUNDERLINE:
            setStyle(underline, 0);
            break;
        case TAG_ABREAK_ON1:
            setAutoBreak(1, 1);
            break;
        case TAG_ABREAK_ON2:
            setAutoBreak(1, 2);
            break;
        case TAG_ABREAK_ON:
            setAutoBreak(1, 0);
            break;
        case TAG_ABREAK_OFF:
            setAutoBreak(0, 0);
            break;
        case TAG_SIZE:
            KW_TRY(handleSize(args));
            break;
        case TAG_COLOR:
        case TAG_ACLC:
        case TAG_VISLC: {
            Expected<uint32_t> colour = readColour(args);
            if (!colour.ok()) return colour.takeError();
            if (tag == TAG_COLOR)
                currentColour = *colour;
            else if (tag == TAG_ACLC)
                art.activeLinkColour = static_cast<int>(*colour);
            else
                art.visitedLinkColour = static_cast<int>(*colour);
            break;
        }
        case TAG_AA_OFF:
            antialias = 0;
            break;
        case TAG_AA_ON:
            antialias = 1;
            break;
        case TAG_HLINE:
            handleHline(args);
            return static_cast<const char*>(nullptr);
        case TAG_GOTO:
            return handleGoto(args);
        case TAG_COLUMNS:
            // The tag is ignored only if one-column mode and manual overload are both on; with
            // just one of them the article still gets two pages side by side.
            if (!(art.oneColumn == 1 && art.manualOverload == 1)) art.twoPage = 1;
            break;
        case TAG_PICTURE: {
            Expected<std::string> name = untilTagEnd(args);
            if (!name.ok()) return name.takeError();
            KW_TRY(art.addPicture(cursorPosition, cursorY, name->c_str(), nullptr, 0, -1));
            break;
        }
        case TAG_JUSTIFY1:
            justifyMode = 1;
            break;
        case TAG_JUSTIFY2:
            justifyMode = 2;
            break;
        case TAG_ENDJ:
            justifyMode = 0;
            break;
        case TAG_LINK: {
            Expected<std::string> target = untilTagEnd(args);
            if (!target.ok()) return target.takeError();
            currentLink = art.registerLink(target->c_str());
            break;
        }
        case TAG_ENDL:
            currentLink = -1;
            break;
        case TAG_SCROLL:
            KW_TRY(handleScroll(args));
            break;
        case TAG_PICLINK:
            KW_TRY(handlePiclink(args));
            break;
        case TAG_FLINE:
            KW_TRY(handleFline(args));
            break;
        case TAG_JLIMIT:
            KW_TRY(handleJlimit(args));
            break;
        case TAG_UNKNOWN:
            break;
    }
    // The search starts at the keyword, not at args, since keywords such as "BOLD#>" contain their
    // own end. In "<#BOLD#>text<#NBOLD#>" a search from args would find the end of NBOLD and
    // swallow the text.
    const char* end = std::strstr(kw, "#>");
    if (!end) return KW_ERROR("Unexpected end of tag !");
    return end + 2;
}

// TITLE#>, AUTHOR#> and KEYWORDS#>: the text up to "<#END#>" on the same line.
Expected<const char*> ParseState::handleHeaderText(const char* args, const char* endMark, const char* message,
                                                   int kind) {
    const char* q = args;
    // 7 is the length of "<#END#>", here and in the return below; another end mark needs both
    // changed. Tags inside the text are taken literally, as it never passes through handleTag.
    while (std::strncmp(q, endMark, 7) != 0) {
        if (endsLine(*q)) return KW_ERROR("%s", message);
        q++;
    }
    std::string text(args, q);
    if (kind == 1) {
        if (!text.empty()) {
            // The title keeps the font, colour and smoothing in force at its tag, so currentFont
            // must be brought up to date before it is stored. Later tags do not alter them, and a
            // second title replaces the first.
            KW_TRY(updateFont());
            if (art.altText) KW_FREE(art.altText);
            art.altText = copyText(text);
            art.altColour = static_cast<int>(currentColour);
            art.altAntialias = antialias;
            art.altFont = currentFont;
            KW_LOG("ART_TITLE: %s", text.c_str());
        }
    } else if (kind == 0) {
        KW_LOG("ART_AUTHOR: %s", text.c_str());
    } else {
        KW_LOG("ART_KEYWORDS: %s", text.c_str());
    }
    return q + 7;
}

Status ParseState::handleSize(const char* args) {
    Expected<int> width = readInt(args);
    if (!width.ok()) return width.takeError();
    Expected<const char*> colon = nextColon(args, false);
    if (!colon.ok()) return colon.takeError();
    Expected<int> height = readInt(*colon + 1);
    if (!height.ok()) return height.takeError();
    if (*width <= 1 || *height <= 1) return KW_ERROR("Fontsize -> Out of range !");
    // Repeating the current size leaves the font alone, so it is not marked for remaking without
    // need.
    if (*width != fontWidth || *height != fontHeight) {
        fontWidth = *width;
        fontHeight = *height;
        if (std::strcmp(faceName, ":FIXED") != 0) fontDirty = 1;
    }
    return {};
}

// Only notes the rule and keeps the rest of the line; readLines draws it on its next pass, after
// endTaggedLine has dealt with the text before the tag. The rest fits, as it is the tail of a
// buffer of the same size.
void ParseState::handleHline(const char* rest) {
    std::snprintf(pendingText, sizeof pendingText, "%s", rest);
    pendingRule = 1;
    if (openLine && showsText(rest)) openLine->breakKind = TEXT_MOVED_ON;
    endTaggedLine();
}

Expected<const char*> ParseState::handleGoto(const char* args) {
    Expected<Coordinate> x = readCoordinate(args, cursorPosition);
    if (!x.ok()) return x.takeError();
    Expected<const char*> colon = nextColon(args, false);
    if (!colon.ok()) return colon.takeError();
    Expected<Coordinate> y = readCoordinate(*colon + 1, cursorY);
    if (!y.ok()) return y.takeError();
    const char* end = std::strstr(args, "#>");
    // A relative x with a zero y stays on the open line: "+12:+0" at position 40 moves to 52 and
    // the text goes on there. The sign of y is not looked at, so "+12:0" does the same and does
    // not jump to row 0.
    if (x->relative && y->number == 0) {
        cursorPosition = x->value;
        if (!end) return KW_ERROR("Unexpected end of tag !");
        return end + 2;
    }
    if (!end) return KW_ERROR("Unexpected end of tag !");
    // The target is only stored here. readLines moves the cursor on its next pass, so the text
    // before the tag is still finished at the old place.
    gotoX = x->value;
    gotoY = y->value;
    std::snprintf(pendingText, sizeof pendingText, "%s", end + 2);
    pendingGoto = 1;
    if (openLine && showsText(end + 2)) openLine->breakKind = TEXT_MOVED_ON;
    endTaggedLine();
    return static_cast<const char*>(nullptr);
}

// Four (or, with manual overload in one-column mode, eight) one-character flags at fixed places.
Status ParseState::handleScroll(const char* args) {
    int values[8];
    // Flags stand at offsets 0, 2, 4 and 6 with colons between, as in "1:0:1:0". Each character is
    // checked before the next is read, so a tag that is too short ends in an error before the
    // terminator is passed.
    auto readGroup = [&](const char* p, int* out) -> Status {
        for (int i = 0; i < 4; i++) {
            if (i > 0 && p[2 * i - 1] != ':') return KW_ERROR("Unexpected value !");
            char c = p[2 * i];
            if (c != '0' && c != '1') return KW_ERROR("Unexpected value !");
            out[i] = c - '0';
        }
        return {};
    };
    KW_TRY(readGroup(args, values));
    art.lineScroll = values[0];
    art.pageScroll = values[1];
    art.singleStep = values[2];
    art.doubleStep = values[3];
    // A colon at offset 7, right after the fourth flag, announces the second group, which begins
    // at offset 8 and replaces all four values of the first.
    if (art.oneColumn == 1 && art.manualOverload == 1 && args[7] == ':') {
        KW_TRY(readGroup(args + 8, values + 4));
        art.lineScroll = values[4];
        art.pageScroll = values[5];
        art.singleStep = values[6];
        art.doubleStep = values[7];
    }
    return {};
}

// picture ":" target, or picture ":" alter picture ":" target.
Status ParseState::handlePiclink(const char* args) {
    Expected<const char*> colon = nextColon(args, true);
    if (!colon.ok()) return colon.takeError();
    std::string picture(args, *colon);
    const char* second = *colon + 1;
    const char* q = second;
    // Whichever comes first decides the form: a colon means an alternative picture, "#>" means the
    // target is complete. A target that itself contains a colon needs the three-part form:
    // "p:a:x:y" gives alternative "a" and target "x:y", but "p:x:y" gives alternative "x" and
    // target "y".
    for (; !endsLine(*q); q++)
        if (*q == ':' || (q[0] == '#' && q[1] == '>')) break;
    if (endsLine(*q)) return KW_ERROR("Unexpected end of token !");
    std::string alter, target;
    bool hasAlter = *q == ':';
    if (hasAlter) {
        alter.assign(second, q);
        Expected<std::string> rest = untilTagEnd(q + 1);
        if (!rest.ok()) return rest.takeError();
        target = std::move(*rest);
    } else {
        target.assign(second, q);
    }
    int id = art.registerLink(target.c_str());
    return art.addPicture(cursorPosition, cursorY, picture.c_str(), hasAlter ? alter.c_str() : nullptr, 1, id);
}

Status ParseState::handleFline(const char* args) {
    const char* p = args;
    int values[4];
    // The order is both x values, then both y values, and each relative value counts from the
    // cursor, not from the other end. At cursor (10, 50) "+0:+20:+5:+5" draws from (10, 55) to
    // (30, 55). The cursor does not move.
    for (int i = 0; i < 4; i++) {
        Expected<Coordinate> value = readCoordinate(p, i < 2 ? cursorPosition : cursorY);
        if (!value.ok()) return value.takeError();
        values[i] = value->value;
        if (i < 3) {
            Expected<const char*> colon = nextColon(p, true);
            if (!colon.ok()) return colon.takeError();
            p = *colon + 1;
        }
    }
    art.addStroke(values[0], values[1], values[2], values[3], static_cast<int>(currentColour));
    return {};
}

Status ParseState::handleJlimit(const char* args) {
    Expected<int> limit = readInt(args);
    if (!limit.ok()) return limit.takeError();
    if (*limit <= 1) return KW_ERROR("JLIMIT -> invalid value !");
    // In one-column mode with manual overload the second of two limits wins: "300:600" gives 600
    // there and 300 otherwise. The first must be valid in either case, and the second is seen only
    // if its colon directly follows the decimal digits.
    if (art.oneColumn == 1 && art.manualOverload == 1) {
        const char* p = args;
        while (*p >= '0' && *p <= '9') p++;
        if (*p == ':') {
            limit = readInt(p + 1);
            if (!limit.ok()) return limit.takeError();
            if (*limit <= 1) return KW_ERROR("JLIMIT -> invalid value !");
        }
    }
    justificationLimit = *limit;
    return {};
}
