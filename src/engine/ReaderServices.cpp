#include "engine/ReaderServices.h"

#include "article/RecordArena.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "resfs/ResourceFile.h"

void startReaderFonts(const char* fontList) {
    fixedFont = new FixedFont;
    fixedFont->load("DATA/fonts/fixed.fnt");
    fontPool = new FontPool;
    if (fontList) loadFontList(*fontPool, fontList);
}

void stopReaderFonts() {
    delete fixedFont;
    fixedFont = nullptr;
    delete fontPool;
    fontPool = nullptr;
}

ReaderServices::ReaderServices() { kwPixLoaderInit(); }

ReaderServices::~ReaderServices() {
    if (fontsStarted_) stopReaderFonts();
    RecordArena::releaseSpares();
    ResourceFile::close();
    kwPixLoaderDeInit();
}

void ReaderServices::startFonts(const char* fontList) {
    startReaderFonts(fontList);
    fontsStarted_ = true;
}
