// Fuzz target: a bitmap font script (f.bmf) and a charset file (chars.chr), both from the input
// (split at the separator), built into a glyph set that then draws, measures and hit-tests every
// character code. The font pictures the script may name are made at start-up: font.png, eight
// 8 x 6 frames with solid and half-tone ink, and wide.png, 2048 x 2 pixels of ink. An error the
// font loader hands back ends the input.
#include <cstdint>
#include <string>
#include <vector>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/bfont.h"
#include "harness.h"

namespace {
Pix gPage;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orFatal(fuzzStartBitmapFontFolder());
    createPix(gPage, 320, 40);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteParts(data, size, {"f.bmf", "chars.chr"})) return 0;
    FuzzBlockCheck blocks;
    Expected<GlyphSet*> made = fontPool->makeGlyphSet("DATA/fonts/f.bmf", 10, 12, 0, 0, size % 2);
    if (!made.ok()) return 0;
    GlyphSetOwner set(*made);
    if (!set) return 0;
    std::string text;
    for (int c = 1; c < 256; ++c) text += char(c);
    fontPool->drawText(text.c_str(), -5, 20, 0xffffff, set.get(), gPage, 0, 1);
    fontPool->drawText(text.c_str() + 200, 3, 39, 0xffffff, set.get(), gPage, 1, 0);
    fontPool->textExtent(text.c_str(), set.get());
    fontPool->charsFitting(text.c_str(), set.get(), 100);
    for (int x = 0; x < 320; x += 13) fontPool->hitText(x, 15, text.c_str(), 0, 20, set.get());
    return 0;
}
