// The parser's layout state: the variables the tags change and the line layout uses while one
// article file is read. Lives for one call of Article::parse. A step that meets broken markup
// returns the error with the message the reader shows; the parse then stops where it is.
#pragma once
#include <cstdint>
#include <cstdio>

#include "article/Article.h"
#include "base/Error.h"
#include "font/GlyphSet.h"

// The longest article line read at once, with its end: also the room of a segment, a piece cut
// off by a break, and the text a rule or a jump leaves pending.
constexpr int ARTICLE_LINE_SIZE = 10000;

// Whether the text after a "<#" starts with a keyword the parser acts on; any other tag is passed
// over without effect.
bool isTagKeyword(const char* keyword);

class ParseState {
public:
    explicit ParseState(Article& article) : art(article) {}

    // Reads the file to its end, line by line (parse.cpp); the first markup error stops it.
    Status readLines(FILE* file);
    // The steps after the file is closed: picture bottoms, margin, closing line, trims,
    // justification (layout.cpp).
    void endOfFile();

    Article& art;
    int cursorPosition = 0;
    int cursorY = 0;
    int justificationLimit = 320;
    char faceName[512] = ":FIXED";
    int fontWidth = 8;
    int fontHeight = 16;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    GlyphSet* currentFont = nullptr;
    int fontDirty = 0;
    uint32_t currentColour = 0xFFFFFF;
    int antialias = 1;
    int autoBreak = 0;
    int breakJustifyMode = 0;
    int justifyMode = 0;
    int currentLink = -1;
    int tagCount = 0;
    int pendingRule = 0;
    int pendingGoto = 0;
    char pendingText[ARTICLE_LINE_SIZE] = {};
    int gotoX = 0;
    int gotoY = 0;

    // Per tagged input line.
    TextLine* openLine = nullptr;
    TextRun* openLineTail = nullptr;
    int lineHeight = 0;
    int lineWidth = 0;
    TextRun* firstOpenRun = nullptr;

    // Layout steps (layout.cpp). updateFont fails when no glyph set can be made, placePlainLine
    // when automatic breaking starts at or past the justification limit.
    Status updateFont();
    Status placePlainLine(const char* text);
    void placeSegment(const char* text, int length);
    void endTaggedLine();
    void docHeightFollows();

private:
    // parse.cpp
    Status processLine(char* line);
    Status processTaggedLine(char* line);
    // Handles the tag whose keyword starts at kw; returns where the line goes on, or null when
    // the tag ended the input line.
    Expected<const char*> handleTag(const char* kw);
    Expected<const char*> handleGoto(const char* kw);
    void handleHline(const char* rest);
    Status handleScroll(const char* args);
    Status handlePiclink(const char* args);
    Status handleFline(const char* args);
    Status handleJlimit(const char* args);
    Status handleSize(const char* args);
    Expected<const char*> handleHeaderText(const char* kw, const char* keyword, const char* message, int isTitle);
    void setStyle(int& flag, int value);
    void setAutoBreak(int on, int mode);

    // layout.cpp
    TextRun* makeRun(const char* text, int length, int mode, const TextSize* knownSize = nullptr);
    TextLine* newLine(int x, int y);
    void lineOfItsOwn(int x, const char* text, int length, int mode, int breakKind = LINE_ENDS_HERE);
    void appendRun(const char* text, int length, const TextSize* knownSize = nullptr);
    void endLineByBreak(int breakKind);
    int breakBefore(const char* segmentText) const;
    void placeRest(char* rest);
    void breakOffPiece(char*& rest, int& length, int n, int x0);
    int spaceWidth();
    int breakMode() const { return justifyMode != 0 ? justifyMode : breakJustifyMode; }

    char segment[ARTICLE_LINE_SIZE] = {};
    char piece[ARTICLE_LINE_SIZE] = {};
};
