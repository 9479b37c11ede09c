// Fuzz target: a bitmap font script (f.bmf), a charset file (chars.chr) and a text, all from the
// input (split at the separator). The font built from the script, plain and underlined, measures
// the text, counts the characters that fit a width, draws it whole and half-toned at positions
// in and around the page with every glyph painter the processor has, and hit-tests it. The
// pool's character and space spacing come from the input's first byte. The font pictures the
// script may name are made at start-up, as for the bitmap font target. An error the font loader
// hands back ends the input.
#include <cstdint>
#include <string>
#include <vector>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/textDrawPaths.h"
#include "harness.h"

namespace {
Pix gPage;

// Pen positions in and around the page: left of it, inside, at its right edge and past it.
constexpr int XS[] = {-300, -3, 0, 57, 319, 400};
constexpr int YS[] = {-1, 0, 5, 39, 47};

void useText(const std::string& text, const GlyphSet* set) {
    const char* chars = text.c_str();
    fontPool->textExtent(chars, set);
    for (int width : {0, 1, 40, 320, 100000}) fontPool->charsFitting(chars, set, width);
    for (GlyphPainter painter : ALL_GLYPH_PAINTERS) {
        if (!useGlyphPainter(painter)) continue;
        for (int x : XS)
            for (int y : YS) {
                fontPool->drawText(chars, x, y, 0xffffff, set, gPage, 0, 1);
                fontPool->drawText(chars, x, y, 0xff00ff, set, gPage, 1, 0);
            }
    }
    useBestGlyphPainter();
    for (int x = -5; x < 330; x += 23) fontPool->hitText(x, 15, chars, 0, 20, set);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orFatal(fuzzStartBitmapFontFolder());
    createPix(gPage, 320, 40);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<std::string> parts = fuzzParts(data + 1, size - 1, 3);
    // A text longer than a line of the page adds nothing but time.
    if (parts[2].size() > 256) parts[2].resize(256);
    if (!fuzzWriteFile("f.bmf", parts[0]) || !fuzzWriteFile("chars.chr", parts[1])) return 0;
    // Spacing as the magazine's settings give it: none, or a few pixels either way.
    const float spacing[] = {0.0f, 0.0f, 1.0f, -1.0f, 0.5f, 3.0f, -2.5f, 7.0f};
    FuzzBlockCheck blocks;
    for (int underline = 0; underline < 2; ++underline) {
        Expected<GlyphSet*> made = fontPool->makeGlyphSet("DATA/fonts/f.bmf", 10, 12, 0, 0, underline);
        if (!made.ok()) return 0;
        GlyphSetOwner set(*made);
        if (!set) return 0;
        fontPool->charSpacing = spacing[data[0] % 8];
        fontPool->spaceSpacing = spacing[data[0] / 8 % 8];
        useText(parts[2], set.get());
        fontPool->charSpacing = 0;
        fontPool->spaceSpacing = 0;
    }
    return 0;
}
