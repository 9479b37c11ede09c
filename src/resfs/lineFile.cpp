/*
 * Reads and counts lines with one buffer size, so both split overlong lines alike.
 */
#include "resfs/lineFile.h"

#include <cstring>

bool readCutLine(FILE* file, char* line) {
    if (!std::fgets(line, CONFIG_LINE_SIZE, file)) return false;
    line[std::strcspn(line, "\n\r\t")] = '\0';
    return true;
}

int countRemainingLines(FILE* file) {
    const long start = std::ftell(file);
    char line[CONFIG_LINE_SIZE];
    // A 3000-byte line counts as three, at most 1023 bytes each.
    int count = 0;
    while (std::fgets(line, sizeof line, file)) ++count;
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return count;
}
