// Line-by-line reading of the magazine's text files (panels, lists, font scripts): 1024-byte
// lines, a text item ending at the first line feed, carriage return or tab.
#pragma once
#include <cstdio>

constexpr int CONFIG_LINE_SIZE = 1024;

// Reads the next line into `line` (CONFIG_LINE_SIZE bytes) cut at LF/CR/TAB; false at the end.
bool readCutLine(FILE* file, char* line);
// Number of lines from the present position to the end (the last one counts without a line end);
// the position is put back afterwards.
int countRemainingLines(FILE* file);
