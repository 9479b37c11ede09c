// Fuzz target: the font list (DATA/configs/fonts.txt), the glyph substitutions of sans.ttf
// (sans.ttt) and the name of a glyph set to make, all from the input (split at the separator).
// The list is read into a fresh font pool as the engine does at start; the named set is then made
// at a small size and drawn. The face sans.ttf is copied from the system's free fonts at start-up.
// An error the pool hands back ends the input; the pool's faces give their files back as it goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "font/FontPool.h"
#include "harness.h"

namespace {
Pix gPage;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    if (!fuzzCopyFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf")) return 1;
    createPix(gPage, 200, 30);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> files = fuzzParts(data, size, 3);
    if (!fuzzWriteFile("fonts.txt", files[0]) || !fuzzWriteFile("sans.ttt", files[1])) return 0;
    std::string setName = files[2].substr(0, files[2].find('\n'));
    FuzzBlockCheck blocks;
    Expected<std::unique_ptr<FontPool>> opened = FontPool::open();
    if (!opened.ok()) return 0;
    FontPool& pool = **opened;
    if (!loadFontList(pool).ok()) return 0;
    Expected<GlyphSet*> made = pool.makeGlyphSet(setName.c_str(), 6, 6, 0, 0, 0);
    if (!made.ok()) return 0;
    // The set goes before the pool.
    GlyphSetOwner set(*made);
    if (set) pool.drawText("Abc \xb1\xe6\xea\xb3\xf1\xf3\xb6\xbc\xbf", 2, 20, 0xffffff, set.get(), gPage, 0, 1);
    return 0;
}
