// The magazine's 8-bit code page: ASCII, with the letters of the Central European Windows code
// page above 127. Articles are written in UTF-8 and converted to it when the magazine is made.
#pragma once
#include <cstdint>
#include <string>

// The Unicode code point of a byte; 0 for bytes without a character.
uint32_t codePointOf(uint8_t byte);
// UTF-8 to the code page; a character it lacks ends the generator, naming the file.
std::string toCodePage(const std::string& utf8, const std::string& fileName);

struct PolishLetter {
    uint8_t byte;
    uint32_t codePoint;
};
// The eighteen Polish letters the faces' side files substitute.
extern const PolishLetter POLISH_LETTERS[18];
