/*
 * Builds a glyph set from a picture that holds the characters side by side in frames of equal
 * width. A short script names the picture and a charset file, whose byte i tells which character
 * frame i shows. loadBitmapFont reads script, charset and picture in that order, checks that the
 * frames fit, then packs each frame into the solid and half-tone strips and derives the ink masks
 * from them. The requested size and style are only recorded in the set; no step here scales the
 * picture to them.
 */
#include "font/bfont.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/glyphInk.h"
#include "gfx/gfx.h"
#include "gfx/pixload.h"
#include "resfs/LockedPath.h"
#include "resfs/lineFile.h"

namespace {
constexpr int SPACE = 32;
constexpr int INVISIBLE = 255;

// The fields stand in the order of the script's lines, one value to a line.
struct BitmapFontScript {
    char image[CONFIG_LINE_SIZE];
    int proportional;
    char charset[CONFIG_LINE_SIZE];
    int frameWidth;
    int spaceAdvance;
};

// An empty line counts as a failure, since a file name must follow.
bool readNameLine(FILE* f, char* out) { return readCutLine(f, out) && *out; }

// The %i format also takes hexadecimal and octal, so "0x10" reads as 16 and "010" as 8. Text after
// the number is ignored.
bool readNumberLine(FILE* f, int& value) {
    char line[1024];
    value = 0;
    return std::fgets(line, sizeof line, f) && std::sscanf(line, "%i", &value) == 1;
}

// Every line in its place and both sizes at least 1, or "Bitmap font script error !".
Status readScript(FILE* f, BitmapFontScript& s) {
    int proportional = 0;
    // The && chain stops at the first bad line, so a later field is never filled from the wrong
    // line.
    bool ok = readNameLine(f, s.image) && readNumberLine(f, proportional);
    s.proportional = proportional != 0;
    ok = ok && readNameLine(f, s.charset) && readNumberLine(f, s.frameWidth) && readNumberLine(f, s.spaceAdvance);
    if (!ok || s.frameWidth < 1 || s.spaceAdvance < 1) return KW_ERROR("Bitmap font script error !");
    return {};
}

// Each byte of the file stands for a frame, line ends included, so a line feed at the end of the
// file claims one more frame of the picture.
Expected<std::vector<unsigned char>> readCharset(const char* name) {
    std::vector<unsigned char> bytes;
    {
        Expected<LockedPath> path = LockedPath::lock(name);
        if (!path.ok()) return path.takeError();
        FileHandle f = FileHandle::open(path->path(), "rb");
        if (!f) return KW_ERROR("Cannot open charset file !");
        unsigned char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
    }  // closed and unlocked before the size is looked at
    if (bytes.empty()) return KW_ERROR("Internal error !");
    return bytes;
}

// The strips of a set under construction, freed with it unless the set is handed on.
struct GlyphSetOwner {
    GlyphSet* set;
    ~GlyphSetOwner() { FontPool::freeGlyphSet(set); }
    // Leaves null behind, which freeGlyphSet accepts, so the destructor does not free a set that
    // was handed on.
    GlyphSet* release() { return std::exchange(set, nullptr); }
};

// White marks a solid pixel, pure red a half-tone one; every other colour is background.
bool isSolid(uint32_t p) { return (p & 0xffffff) == 0xffffff; }
// The top byte of the pixel is masked off, so it has no effect on the match.
bool isHalfTone(uint32_t p) { return (p & 0xffffff) == 0xff0000; }
bool isInk(uint32_t p) { return isSolid(p) || isHalfTone(p); }

// Columns [first, last] of frame `frameX` that hold ink, or false when it has none.
bool inkColumns(const Pix& pic, int frameX, int frameWidth, int& first, int& last) {
    // These starting values lie outside the frame, so last is still -1 if no ink turns up.
    first = frameWidth;
    last = -1;
    for (int y = 0; y < pic.height; ++y) {
        const uint32_t* row = pic.pixels + (long)y * pic.width + frameX;
        for (int k = 0; k < frameWidth; ++k)
            if (isInk(row[k])) {
                first = std::min(first, k);
                last = std::max(last, k);
            }
    }
    return last >= 0;
}

// Copies columns left ... left + width - 1 of the picture into the strips at byte `offset`,
// writing each row's bytes whole.
void packColumns(const Pix& pic, int left, int width, int offset, GlyphSet& set) {
    // Rounds up to whole bytes: a width of 9 takes 2.
    const int bytes = (width + 7) / 8;
    for (int y = 0; y < pic.height; ++y) {
        const uint32_t* row = pic.pixels + (long)y * pic.width + left;
        uint8_t* solid = set.bits + (long)y * set.stripPitch + offset;
        uint8_t* half = set.halfBits + (long)y * set.stripPitch + offset;
        std::memset(solid, 0, (size_t)bytes);
        std::memset(half, 0, (size_t)bytes);
        for (int k = 0; k < width; ++k) {
            // Pixel 10 goes to byte 1, bit 2.
            if (isSolid(row[k])) solid[k >> 3] |= (uint8_t)(1u << (k & 7));
            if (isHalfTone(row[k])) half[k >> 3] |= (uint8_t)(1u << (k & 7));
        }
    }
}

// Zero width means nothing is drawn, while the pen still moves by the advance.
void setBlank(GlyphSet& set, int c, int advance) {
    set.glyphWidth[c] = 0;
    set.offset[c] = 0;
    set.advance[c] = advance;
}

// Relies on the caller having checked that all frames lie inside the picture. If a code occurs
// twice in the charset, its later frame replaces the table entries of the earlier one. Codes that
// do not occur keep the zeros of the new set, apart from the two blanks set at the end.
void buildFrames(const Pix& pic, const std::vector<unsigned char>& charset, const BitmapFontScript& s, GlyphSet& set) {
    for (size_t i = 0; i < charset.size(); ++i) {
        const int c = charset[i], frameX = (int)i * s.frameWidth;
        if (c == SPACE || c == INVISIBLE) {
            setBlank(set, c, s.spaceAdvance);
            continue;
        }
        int left = 0, width = s.frameWidth;
        if (s.proportional) {
            int first, last;
            if (!inkColumns(pic, frameX, s.frameWidth, first, last)) {
                // A frame without ink gets advance 0, so in a proportional font the character
                // takes no room at all.
                setBlank(set, c, 0);
                continue;
            }
            // Ink in columns 2 to 6 gives left 2 and width 5, and the advance below becomes 6 with
            // its one-pixel gap.
            left = first;
            width = last - first + 1;
        }
        // The strips have one byte per picture column, so the frame's column number serves as its
        // byte offset. A frame 10 pixels wide at column 30 owns bytes 30 to 39 and fills at most
        // two, so neighbours cannot overlap.
        set.offset[c] = frameX;
        packColumns(pic, frameX + left, width, frameX, set);
        set.glyphWidth[c] = width;
        set.advance[c] = width + 1;
    }
    // Covers a charset that lacks these codes: their advance is then still 0, which differs from
    // spaceAdvance because readScript demands at least 1.
    for (int c : {SPACE, INVISIBLE})
        if (set.advance[c] != s.spaceAdvance) setBlank(set, c, s.spaceAdvance);
}
}  // namespace

Expected<GlyphSet*> loadBitmapFont(const char* name, int pointWidth, int pointHeight, int bold, int italic,
                                   int underline) {
    KW_LOG("BitmapFont: parsing [%s]", name);
    BitmapFontScript script{};
    {
        Expected<LockedPath> scriptPath = LockedPath::lock(name);
        if (!scriptPath.ok()) return scriptPath.takeError();
        FileHandle f = FileHandle::open(scriptPath->path(), "rb");
        // A script that cannot be opened gives null rather than an error; a failed lock or a
        // malformed script is an error.
        if (!f) return nullptr;
        KW_TRY(readScript(f.get(), script));
    }
    KW_LOG("BitmapFont script parsed:");
    KW_LOG("BitmapFont image file  :[%s] ", script.image);
    KW_LOG("BitmapFont charset file:[%s] ", script.charset);
    KW_LOG("BitmapFont kerning     :[%i] ", script.proportional);
    KW_LOG("BitmapFont framesize   :[%i] ", script.frameWidth);

    Expected<std::vector<unsigned char>> read = readCharset(script.charset);
    if (!read.ok()) return read.takeError();
    const std::vector<unsigned char>& charset = *read;
    PixHolder picture;
    KW_TRY(loadPix(script.image, &picture.pix));
    const Pix& pic = picture.pix;
    // 96 characters in frames of 10 pixels need a picture at least 960 pixels wide and give strip
    // rows of 960 bytes.
    const long pitch = (long)charset.size() * script.frameWidth;
    if (pic.width < pitch) return KW_ERROR("BitmapFont image is too small for current data !");
    // The margin of 8 leaves room for the spare bytes added below, so the allocation size still
    // fits in an int.
    if (pitch * pic.height > INT_MAX - 8) return KW_ERROR("Internal error !");

    GlyphSetOwner owner{newGlyphSet(pointWidth, pointHeight, bold, italic, underline, 1)};
    GlyphSet* set = owner.set;
    set->stripPitch = (int)pitch;
    set->stripHeight = pic.height;
    set->bits = (uint8_t*)KW_MALLOC((int)(pitch * pic.height) + 8);
    set->halfBits = (uint8_t*)KW_MALLOC((int)(pitch * pic.height) + 8);
    buildFrames(pic, charset, script, *set);
    // Has to follow buildFrames, because the masks are worked out from the finished strips and
    // tables.
    deriveGlyphInk(*set);
    return owner.release();
}
