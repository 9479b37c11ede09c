// The magazine's fonts, made from the Debian font packages.
#pragma once
#include <string>

// Copies every face that the font list names, with its glyph-substitution side file.
void makeTrueTypeFaces(const std::string& fontList);
// The 8x16 fixed font: 256 cells of 16 row bytes, the leftmost pixel in the top bit.
void makeFixedFont(const std::string& name);
// A proportional bitmap font: its script, its picture and its charset file.
void makeBitmapFont(const std::string& script, const std::string& picture, const std::string& charset);
