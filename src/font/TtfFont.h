// One TrueType face of the font pool, opened at 96 dpi, with the glyph substitutions of its side
// file (the face's file name with its last character replaced by 't').
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

class TtfFont {
public:
    // Opens the face `name` (a DATA/ name) with `engine`; fatal on failure.
    TtfFont(FT_Library engine, const char* name);
    ~TtfFont();  // closes the face and gives its file back
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    // Glyph index for character code c: a side-file substitution first, else the character map.
    FT_UInt glyphIndex(int c) const;

    int plSubst[18][2] = {};  // (character code, glyph index); all 0 without a side file
    FT_Library engine = nullptr;
    char name[512] = {};
    const char* path = nullptr;  // from ResourceFile::lock, held while the face is open
    FT_Face face = nullptr;
    FT_GlyphSlot glyph = nullptr;    // the one container every glyph is loaded into
    FT_CharMap charMap = nullptr;    // character map 0
    FT_Size instance = nullptr;      // 96 x 96 dpi; the character size is set per glyph set
    FT_Size_Metrics instanceMetrics = {};

private:
    void readSideFile();
};
