// The services the reader's code runs inside, started and stopped in one place for the reader,
// the editors' tool, the benchmarks and the tests: the picture loader, the file-access layer
// (closed at the end, which deletes its temporary files) and, where the engine does not start
// them itself, the fonts.
#pragma once
#include "base/Error.h"
#include "gfx/pictureLoader.h"

// The fixed font DATA/fonts/fixed.fnt into fixedFont, then a new TrueType pool into fontPool with
// the faces fontList names (none when fontList is null); the first error of the fixed font, the
// font engine or the list stops the start (what was made by then stays for stopReaderFonts).
Status startReaderFonts(const char* fontList);
// Deletes fixedFont, then fontPool (the pool logs that the font engine ended); both become null.
void stopReaderFonts();

// Starts the picture loader; the end of the scope stops, in this order: the fonts if startFonts
// started them, the record blocks the articles kept for one another, the file-access layer, the
// picture loader.
class ReaderServices {
public:
    ReaderServices();
    ~ReaderServices();
    ReaderServices(const ReaderServices&) = delete;
    ReaderServices& operator=(const ReaderServices&) = delete;

    // startReaderFonts, with stopReaderFonts at the end of the scope.
    Status startFonts(const char* fontList = "DATA/configs/fonts.txt");

private:
    PictureLoaderScope pictureLoader_;  // the last to stop
    bool fontsStarted_ = false;
};
