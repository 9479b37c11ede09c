// quillwort-tool text FONT WIDTH HEIGHT FLAGS TEXT OUT.png — previews a face, a bitmap font or the
// fixed font: TEXT in white on black, the picture just large enough for every inked pixel.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ToolCommand.h"
#include "base/debug.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/gfx.h"
#include "gfx/pngEncode.h"

namespace {
constexpr const char* NAME = "text";
constexpr const char* FIXED_NAME = ":FIXED";
constexpr uint32_t WHITE = 0xffffff;

struct Style {
    int bold = 0, italic = 0, underline = 0, halfTone = 0;
};

// A lone "-" means no flags, so "-b" fails at its first character. Letters may come in any order
// and repeat ("bub" is bold and underlined), and an empty string is refused.
bool parseFlags(const char* s, Style& style) {
    if (std::strcmp(s, "-") == 0) return true;
    if (!*s) return false;
    for (; *s; ++s) {
        switch (*s) {
            case 'b':
                style.bold = 1;
                break;
            case 'i':
                style.italic = 1;
                break;
            case 'u':
                style.underline = 1;
                break;
            case 'a':
                style.halfTone = 1;
                break;
            default:
                return false;
        }
    }
    return true;
}

// The rows and columns a text drawn at (0, 0) can ink: every glyph cell, and the underline row.
struct InkBox {
    // right starts at 1 and only grows, which keeps the picture at least one column wide.
    int right = 1, top = 0, bottom = 0;  // columns 0 ... right - 1, rows top ... bottom - 1
};

// Walks a pen along the text and grows the box around each glyph cell. Rows count from the pen's
// line at 0, upwards negative: a cell with bottom -3 and stripHeight 16 covers rows -13 to 2,
// giving top -13 and bottom 3.
InkBox inkBox(const char* text, const GlyphSet& set, FontPool& pool) {
    InkBox box;
    // Inverted limits let the first inked glyph replace both; if none does and there is no
    // underline, top stays above bottom and the last test catches it.
    box.top = INT_MAX;
    box.bottom = INT_MIN;
    float pen = 0;
    // Read as unsigned, bytes from 128 up index the glyph tables at 128 to 255 instead of below
    // zero.
    for (const unsigned char* s = (const unsigned char*)text; *s; ++s) {
        int c = *s;
        if (set.glyphWidth[c] > 0 && c != ' ' && c != 255) {
            // The pen keeps its fraction and only the column is rounded, so rounding errors don't
            // add up: 7.5 gives column 8.
            int x = (int)(pen + 0.5f), top = -(set.bottom[c] + set.stripHeight);
            box.right = std::max(box.right, x + set.glyphWidth[c]);
            box.top = std::min(box.top, top);
            box.bottom = std::max(box.bottom, top + set.stripHeight);
        }
        // Characters skipped above still move the pen.
        pen += pool.charSpacing + (c == ' ' ? pool.spaceSpacing : 0) + (float)set.advance[c];
    }
    box.right = std::max(box.right, pool.textExtent(text, &set).width);
    if (set.underline) {
        // The underline takes row 0, which glyphs standing wholly above it would leave outside the
        // box.
        box.top = std::min(box.top, 0);
        box.bottom = std::max(box.bottom, 1);
        box.right = std::max(box.right, (int)pen);
    }
    if (box.top > box.bottom) box.top = 0, box.bottom = 1;  // nothing inked: one black row
    return box;
}

int renderGlyphSet(FontPool& pool, GlyphSet& set, const char* text, const Style& style, Pix& out) {
    InkBox box = inkBox(text, set, pool);
    createPix(out, box.right, box.bottom - box.top);
    clearRect(0, 0, 0, out.width, out.height, out, CLEAR_SOLID, 1.0f);
    // Shifts the text down so that the box's top row becomes row 0: a top of -13 draws at y 13.
    pool.drawText(text, 0, -box.top, WHITE, &set, out, 0, style.halfTone);
    return 0;
}

// The error of loading the fixed font.
Status renderFixed(const char* text, Pix& out) {
    FixedFont font;
    KW_TRY(font.load("DATA/fonts/fixed.fnt"));
    TextSize size = font.textExtent(text);
    createPix(out, size.width, size.height);
    clearRect(0, 0, 0, out.width, out.height, out, CLEAR_SOLID, 1.0f);
    font.drawText(text, 0, 12, WHITE, out, 0);
    return {};
}

bool isBitmapScript(const char* name) {
    // The length test keeps the pointer from starting before a name shorter than the suffix.
    size_t len = std::strlen(name);
    return len >= 4 && strcasecmp(name + len - 4, ".BMF") == 0;
}

int runText(int argc, char** argv) {
    Style style;
    int width = 0, height = 0;
    // The count is tested first, so no missing argument is read. Negative sizes pass through to
    // makeGlyphSet, while an empty TEXT is refused.
    if (argc != 6 || !parseWholeNumber(argv[1], INT_MIN, INT_MAX, width) ||
        !parseWholeNumber(argv[2], INT_MIN, INT_MAX, height) || !parseFlags(argv[3], style) || !*argv[4])
        return usageError(NAME);
    const char *fontName = argv[0], *text = argv[4], *outPath = argv[5];

    Pix out;
    if (std::strcmp(fontName, FIXED_NAME) == 0) {
        orFatal(renderFixed(text, out));
    } else {
        std::unique_ptr<FontPool> opened = orFatal(FontPool::open());
        FontPool& pool = *opened;
        if (!isBitmapScript(fontName)) orFatal(loadFontList(pool));
        GlyphSet* set = orFatal(pool.makeGlyphSet(fontName, width, height, style.bold, style.italic, style.underline));
        // An error has already stopped in orFatal; null means that nothing answered the name.
        if (!set) {
            std::fprintf(stderr, "No face, bitmap font or fixed font answers [%s] !\n", fontName);
            return 1;
        }
        renderGlyphSet(pool, *set, text, style, out);
        // Freed while the pool is still open, as the pool closes at the end of this block.
        FontPool::freeGlyphSet(set);
    }
    // The result is kept so that the pixels are freed on both exits.
    bool written = savePng(outPath, out);
    freePix(out);
    if (!written) {
        std::fprintf(stderr, "Cannot write [%s] !\n", outPath);
        return 1;
    }
    return 0;
}

ToolCommand cmd{NAME, "FONT WIDTH HEIGHT FLAGS TEXT OUT.png   (FLAGS: b i u a or -)", runText};
}  // namespace
