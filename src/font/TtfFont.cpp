#include "font/TtfFont.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include FT_SFNT_NAMES_H
#include FT_FONT_FORMATS_H
#include FT_SIZES_H

#include "base/debug.h"

// How the faces map onto FreeType 2: the glyph container is the face's own glyph slot; the
// instance is an FT_Size object of the face, activated while a glyph set is built, whose 96 dpi
// resolution is handed to every character-size change.

namespace {
constexpr int DPI = 96;

bool isTrueType(FT_Face face) {
    const char* format = FT_Get_Font_Format(face);
    return format && std::strcmp(format, "TrueType") == 0;
}
}  // namespace

TtfFont::TtfFont(FT_Library lib, const char* fontName, LockedPath facePath) : engine(lib), path(std::move(facePath)) {
    std::strncpy(name, fontName, sizeof name - 1);
}

Expected<std::unique_ptr<TtfFont>> TtfFont::open(FT_Library engine, const char* name) {
    Expected<LockedPath> path = LockedPath::lock(name);
    if (!path.ok()) return path.takeError();
    std::unique_ptr<TtfFont> font(new TtfFont(engine, name, std::move(*path)));
    KW_TRY(font->openFace());
    KW_TRY(font->readSideFile());
    return font;
}

Status TtfFont::openFace() {
    if (FT_New_Face(engine, path.path(), 0, &face) != 0) {
        face = nullptr;
        return KW_ERROR("FreeType: Cannot read TTF !");
    }
    if (!isTrueType(face)) return KW_ERROR("FreeType: Cannot read TTF !");
    glyph = face->glyph;
    if (!glyph) return KW_ERROR("FreeType: Could not create glyph container !");
    if (FT_New_Size(face, &instance) != 0) {
        instance = nullptr;
        return KW_ERROR("FreeType: Could not create instance !");
    }
    if (FT_Activate_Size(instance) != 0 || FT_Set_Char_Size(face, 0, 0, DPI, DPI) != 0)
        return KW_ERROR("FreeType: Could not set device resolutions !");
    instanceMetrics = instance->metrics;

    KW_LOG("LOG: -- FreeType: FACE [%s] ", name);
    KW_LOG("LOG: -- FreeType: Num Glyphs   %i ", (int)face->num_glyphs);
    KW_LOG("LOG: -- FreeType: Num Charmaps %i ", (int)face->num_charmaps);
    KW_LOG("LOG: -- FreeType: Num Names    %i ", (int)FT_Get_Sfnt_Name_Count(face));
    KW_LOG("LOG: -- FreeType: Num Faces    %i ", (int)face->num_faces);

    if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0)
        return KW_ERROR("FreeType: Could not create charmap !");
    charMap = face->charmaps[0];
    return {};
}

TtfFont::~TtfFont() {
    if (instance) FT_Done_Size(instance);
    if (face) FT_Done_Face(face);  // also releases the glyph slot; the path goes after it
}

FT_UInt TtfFont::glyphIndex(int c) const {
    for (const auto& pair : plSubst)
        if (pair[0] == c) return (FT_UInt)(pair[1] & 0xffff);
    return FT_Get_Char_Index(face, (FT_ULong)c);
}

// The side file lists 18 "%c %i" lines: a character and the glyph index drawn for it.
Status TtfFont::readSideFile() {
    char sideName[512];
    std::memcpy(sideName, name, sizeof sideName);
    size_t len = std::strlen(sideName);
    if (len > 0) sideName[len - 1] = 't';

    Expected<LockedPath> sidePath = LockedPath::lock(sideName);
    if (!sidePath.ok()) return sidePath.takeError();
    if (FileHandle f = FileHandle::open(sidePath->path(), "rb")) {
        KW_LOG("FreeType: Hack for PL chars: [%s] ", sideName);
        char line[1024];
        for (auto& pair : plSubst) {
            char ch = 0;
            int index = 0;
            if (!std::fgets(line, sizeof line, f.get()) || std::sscanf(line, "%c %i", &ch, &index) != 2)
                return KW_ERROR("Error parsing *.TTT file !");
            pair[0] = (unsigned char)ch;
            pair[1] = index;
            KW_LOG("FreeType: plHack-Scaned [%c][%i][%i] ", ch, pair[0], pair[1]);
        }
    }
    return {};
}
