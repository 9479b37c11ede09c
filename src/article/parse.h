// The parser's layout state: the variables the tags change and the line layout uses while one
// article file is read. Lives for one call of Article::parse.
#pragma once
#include <cstdint>
#include <cstdio>

#include "article/Article.h"
#include "font/GlyphSet.h"

constexpr int LINE_BUFFER_SIZE = 10000;  // input lines, segments, pieces and the pending text

class ParseState {
public:
    explicit ParseState(Article& article) : art(article) {}

    // Reads the file to its end, line by line (parse.cpp).
    void readLines(FILE* file);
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
    char pendingText[LINE_BUFFER_SIZE] = {};
    int gotoX = 0;
    int gotoY = 0;

    // Per tagged input line.
    TextLine* openLine = nullptr;
    TextRun* openLineTail = nullptr;
    int lineHeight = 0;
    int lineWidth = 0;
    TextRun* firstOpenRun = nullptr;

    // Layout steps (layout.cpp).
    void updateFont();
    void placePlainLine(const char* text);
    void placeSegment(const char* text, int length);
    void endTaggedLine();
    void docHeightFollows();

private:
    // parse.cpp
    void processLine(char* line);
    void processTaggedLine(char* line);
    // Handles the tag whose keyword starts at kw; returns where the line goes on, or null when
    // the tag ended the input line.
    const char* handleTag(const char* kw);
    const char* handleGoto(const char* kw);
    void handleHline(const char* rest);
    void handleScroll(const char* args);
    void handlePiclink(const char* args);
    void handleFline(const char* args);
    void handleJlimit(const char* args);
    void handleSize(const char* args);
    const char* handleHeaderText(const char* kw, const char* keyword, const char* message, int isTitle);
    void setStyle(int& flag, int value);

    // layout.cpp
    TextRun* makeRun(const char* text, int length, int mode, const TextSize* knownSize = nullptr);
    TextLine* newLine(int x, int y);
    void lineOfItsOwn(int x, const char* text, int length, int mode);
    void appendRun(const char* text, int length, const TextSize* knownSize = nullptr);
    void endLineByBreak();
    void placeRest(char* rest);
    void breakOffPiece(char*& rest, int& length, int n, int x0);
    int spaceWidth();
    int breakMode() const { return justifyMode != 0 ? justifyMode : breakJustifyMode; }

    char segment[LINE_BUFFER_SIZE] = {};
    char piece[LINE_BUFFER_SIZE] = {};
};
