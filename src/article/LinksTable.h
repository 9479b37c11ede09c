// Link targets of an article and the table of link rectangles in reading order that the
// keyboard link cursor walks through.
#pragma once

struct LinkTarget {
    int used;         // followed, in this run or an earlier one (drawn in the visited colour)
    int fromHistory;  // history.tmp already lists it
    int id;           // unique within the article
    char* target;     // owned, verbatim
    LinkTarget* next;
};

// One rectangle of a link in content coordinates.
struct LinkBox {
    int linkId;
    int x;
    int y;
    int width;
    int height;
};

constexpr int LINKS_TABLE_SIZE = 8192;
