/*
 * Creates the global fixed font and font pool from files put into the current folder, and deletes
 * them again.
 */
#include "support/testFonts.h"

#include <filesystem>
#include <string>

#include "base/debug.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "support/TestDir.h"

void startTestFonts() {
    writeFile("fixed.fnt", std::string(4096, '\xff'));
    fixedFont = new FixedFont;
    orFatal(fixedFont->load("DATA/fonts/fixed.fnt"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    // release() gives up ownership to the raw global pointer, so stopTestFonts has to delete the
    // pool.
    fontPool = orFatal(FontPool::open()).release();
    orFatal(fontPool->addFont("DATA/fonts/sans.ttf"));
}

void stopTestFonts() {
    delete fontPool;
    fontPool = nullptr;
    delete fixedFont;
    fixedFont = nullptr;
}
