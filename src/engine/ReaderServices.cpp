/*
 * Starts the fonts and ends the reader's services in a fixed order: the destructor's body runs
 * first, and the picture loader, being a member, is destroyed after it.
 */
#include "engine/ReaderServices.h"

#include "article/RecordArena.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "resfs/ResourceFile.h"

Status startReaderFonts(const char* fontList) {
    fixedFont = new FixedFont;
    KW_TRY(fixedFont->load("DATA/fonts/fixed.fnt"));
    Expected<std::unique_ptr<FontPool>> pool = FontPool::open();
    if (!pool.ok()) return pool.takeError();
    fontPool = pool->release();
    if (fontList) KW_TRY(loadFontList(*fontPool, fontList));
    return {};
}

void stopReaderFonts() {
    delete fixedFont;
    fixedFont = nullptr;
    delete fontPool;
    fontPool = nullptr;
}

ReaderServices::ReaderServices() = default;

ReaderServices::~ReaderServices() {
    if (fontsStarted_) stopReaderFonts();
    RecordArena::releaseSpares();
    ResourceFile::close();
}

Status ReaderServices::startFonts(const char* fontList) {
    // Set before the attempt, so a start that fails half-way still has its fonts deleted by the
    // destructor.
    fontsStarted_ = true;
    return startReaderFonts(fontList);
}
