// The magazine's fonts: the TrueType faces named in fonts.txt (copied from the Debian packages, each
// with its side file of glyph substitutions for the Polish letters), the 8x16 fixed font and the
// bitmap display font, both rendered here from the Debian faces.
#include "fonts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "canvas.h"
#include "codePage.h"
#include "lettering.h"
#include "output.h"

namespace {
struct FaceSource {
    const char* name;  // as fonts.txt lists it
    const char* debianPath;
};

constexpr FaceSource FACES[] = {
    {"DATA/fonts/book.ttf", debianFont::BOOK},
    {"DATA/fonts/bookita.ttf", debianFont::BOOK_ITALIC},
    {"DATA/fonts/bookbi.ttf", debianFont::BOOK_BOLD_ITALIC},
    {"DATA/fonts/sans.ttf", debianFont::SANS},
    {"DATA/fonts/sansbold.ttf", debianFont::SANS_BOLD},
    {"DATA/fonts/display.ttf", debianFont::SERIF_BOLD},
    {"DATA/fonts/mono.ttf", debianFont::SANS_MONO},
    {"DATA/fonts/narrow.ttf", debianFont::NARROW},
};

// The side file: for each Polish letter, its byte in the magazine's code page and the glyph the
// face draws it with, so the face's own character map (which reads bytes as Latin-1) is bypassed.
std::string substitutionFile(const char* debianPath) {
    Lettering face(debianPath);
    std::string text;
    for (const PolishLetter& letter : POLISH_LETTERS) {
        char line[32];
        std::snprintf(line, sizeof line, "%c %u\n", char(letter.byte), face.glyphIndex(letter.codePoint));
        text += line;
    }
    return text;
}

}  // namespace

void makeTrueTypeFaces(const std::string& fontList) {
    std::istringstream lines(readText(fontList));
    std::string name;
    while (std::getline(lines, name)) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        const FaceSource* face = std::find_if(std::begin(FACES), std::end(FACES),
                                              [&](const FaceSource& f) { return name == f.name; });
        if (face == std::end(FACES)) fail("fonts.txt names a face the generator does not make: " + name);
        writeBytes(name, readText(face->debianPath));
        std::string side = name;
        side.back() = 't';
        writeBytes(side, substitutionFile(face->debianPath));
    }
}

void makeFixedFont(const std::string& name) {
    // Cells of 8 x 16: 12 rows above the baseline, 4 below.
    Lettering mono(debianFont::SANS_MONO);
    std::string cells(4096, '\0');
    for (int code = 32; code < 256; ++code) {
        uint32_t cp = codePointOf(uint8_t(code));
        if (cp == 0) continue;
        GlyphImage g = mono.glyph(cp, 13, /*monochrome=*/true);
        // Glyphs too tall for the cell (capitals with accents) come from a slightly smaller size.
        if (g.top > 12) g = mono.glyph(cp, 11, true);
        int shift = (8 - g.advance) / 2;
        for (int y = 0; y < g.height; ++y) {
            int row = 12 - g.top + y;
            if (row < 0 || row >= 16) continue;
            for (int x = 0; x < g.width; ++x) {
                int column = g.left + shift + x;
                if (column < 0 || column >= 8 || g.grey[size_t(y) * g.width + x] < 128) continue;
                cells[size_t(code) * 16 + row] = char(uint8_t(cells[size_t(code) * 16 + row]) | (0x80 >> column));
            }
        }
    }
    writeBytes(name, cells);
}

void makeBitmapFont(const std::string& script, const std::string& picture, const std::string& charset) {
    Lettering face(debianFont::SERIF_BOLD);
    const int PIXELS = 22;
    std::string codes;
    for (int c = 33; c < 127; ++c) codes += char(c);
    std::vector<GlyphImage> glyphs;
    int frame = 0, ascent = 0, descent = 0;
    for (char c : codes) {
        glyphs.push_back(face.glyph(uint8_t(c), PIXELS));
        const GlyphImage& g = glyphs.back();
        frame = std::max(frame, g.width + 4);
        ascent = std::max(ascent, g.top);
        descent = std::max(descent, g.height - g.top);
    }
    int height = ascent + descent + 2;
    // White is ink, pure red a half-tone edge; the deep blue between them is only background.
    Canvas canvas(frame * int(codes.size()), height, hex(0x101c38));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphImage& g = glyphs[i];
        int x0 = int(i) * frame + 2, y0 = 1 + ascent - g.top;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                uint8_t v = g.grey[size_t(y) * g.width + x];
                if (v >= 150) canvas.at(x0 + x, y0 + y) = hex(0xffffff);
                else if (v >= 60) canvas.at(x0 + x, y0 + y) = hex(0xff0000);
            }
    }
    writePng(picture, canvas);
    writeBytes(charset, codes);
    char text[1024];
    std::snprintf(text, sizeof text, "%s\n1\n%s\n%i\n%i\n", picture.c_str(), charset.c_str(), frame, PIXELS / 4);
    writeBytes(script, text);
}
