// One TrueType face of the font pool, opened at 96 dpi, with the glyph substitutions of its side
// file (the face's file name with its last character replaced by 't').
#pragma once
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/Error.h"
#include "resfs/LockedPath.h"

class TtfFont {
public:
    // Opens the face `name` (a DATA/ name) with `engine` and reads its side file. The error of the
    // lock, "FreeType: Cannot read TTF !" (or another "FreeType: ..." message of the face's set-up)
    // or "Error parsing *.TTT file !"; a face that fails is closed and its file given back.
    static Expected<std::unique_ptr<TtfFont>> open(FT_Library engine, const char* name);
    ~TtfFont();  // closes the face, then gives its file back
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    // Glyph index for character code c: a side-file substitution first, else the character map.
    FT_UInt glyphIndex(int c) const;

    int plSubst[18][2] = {};  // (character code, glyph index); all 0 without a side file
    FT_Library engine = nullptr;
    char name[512] = {};
    LockedPath path;  // the face's file, held while the face is open
    FT_Face face = nullptr;
    FT_GlyphSlot glyph = nullptr;  // the one container every glyph is loaded into
    FT_CharMap charMap = nullptr;  // character map 0
    FT_Size instance = nullptr;    // 96 x 96 dpi; the character size is set per glyph set
    FT_Size_Metrics instanceMetrics = {};

private:
    TtfFont(FT_Library engine, const char* name, LockedPath path);
    Status openFace();
    Status readSideFile();
};
