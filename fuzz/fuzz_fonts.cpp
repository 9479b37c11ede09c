// Fuzz target: the font list (DATA/configs/fonts.txt), the glyph substitutions of sans.ttf
// (sans.ttt) and the name of a glyph set to make, all from the input (split at the separator).
// The list is read into a fresh font pool as the engine does at start; the named set is then made
// at a small size and drawn. The face sans.ttf is copied from the system's free fonts at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "font/FontPool.h"
#include "harness.h"
#include "base/debug.h"

namespace {
FontPool* gPool = nullptr;
GlyphSet* gSet = nullptr;
Pix gPage;

// The pool goes before the file-access layer is closed: its faces give their files back.
void dropPool() {
    FontPool::freeGlyphSet(gSet);
    gSet = nullptr;
    delete gPool;
    gPool = nullptr;
}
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
    fuzzInputStarts();
    if (setjmp(fuzzEscape)) {
        // A face cut short inside its constructor is closed with the pool's engine.
        dropPool();
        fuzzCleanUpAfterEscape();
        return 0;
    }
    gPool = new FontPool;
    orFatal(loadFontList(*gPool));
    gSet = orFatal(gPool->makeGlyphSet(setName.c_str(), 6, 6, 0, 0, 0));
    if (gSet) gPool->drawText("Abc \xb1\xe6\xea\xb3\xf1\xf3\xb6\xbc\xbf", 2, 20, 0xffffff, gSet, gPage, 0, 1);
    dropPool();
    return 0;
}
