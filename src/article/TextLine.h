// Display lines and the styled runs of text they hold, in the article's own pixel space (x from
// its left edge, y from its top, growing downwards). Both records come zero-filled from the
// article's record arena (large blocks of the debug allocator) and belong to the Article; a run's
// text is part of the run's record.
#pragma once
#include <cstdint>

struct GlyphSet;
struct LinkTarget;

struct TextRun {
    int justifyMode;      // 0 none, 1 word spacing, 2 letter spacing
    int limit;            // the justification limit when the run was made
    int x;                // left edge
    int y;                // bottom edge of its display line: the text stands on it
    int width;            // measured width; grows by justification
    int height;
    float letterSpacing;  // extra advance after every character (0 until justified)
    float wordSpacing;    // extra advance after every space (0 until justified)
    char* text;           // owned; TABs already expanded
    uint32_t colour;      // 0xRRGGBB
    int antialias;
    GlyphSet* font;       // null: the fixed font
    int isLink;
    int linkId;           // -1 if none
    LinkTarget* link;     // filled once the article is parsed
    TextRun* next;
};

// How a display line ends, for the converters that flow the text again.
constexpr int LINE_ENDS_HERE = 0;   // the writer's line ends
constexpr int BROKEN_AT_SPACE = 1;  // the layout broke the writer's line at a space
constexpr int BROKEN_IN_WORD = 2;   // the layout broke it inside a word that did not fit
constexpr int TEXT_MOVED_ON = 3;    // a jump or a rule moved the rest of the writer's line elsewhere

struct TextLine {
    int x;
    int y;             // top of the line
    int width;         // sum of the runs' widths, or the limit once justified
    int height;        // height of the tallest run
    int hasLink;
    int needsJustify;
    int breakKind;     // LINE_ENDS_HERE, BROKEN_AT_SPACE, BROKEN_IN_WORD or TEXT_MOVED_ON
    TextRun* runs;     // left to right
    TextLine* next;    // the article keeps its lines newest first
};
