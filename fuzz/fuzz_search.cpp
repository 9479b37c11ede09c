// Fuzz target: the search configuration DATA/configs/search.txt from the input, read by the
// search's start (with a small box picture and an empty article list made at start-up), then two
// frames of the search box drawn at the positions it gives, the second with a key typed.
#include <SDL/SDL_keysym.h>

#include <cstdint>

#include "harness.h"
#include "base/debug.h"
#include "input/keyState.h"
#include "search/Search.h"

namespace {
Pix gScreen;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    fuzzWritePng("search.png", 8, 4, 0x00ff00);
    fuzzWriteFile("search.lst", "");
    fuzzLoadFixedFont();
    useScriptedKeyState(true);
    createPix(gScreen, 640, 480);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteFile("search.txt", std::string(reinterpret_cast<const char*>(data), size))) return 0;
    fuzzInputStarts();
    if (setjmp(fuzzEscape)) {
        Search::stop();
        fuzzCleanUpAfterEscape();
        return 0;
    }
    orFatal(Search::start());
    char path[1024] = {};
    int searchMode = 1;
    orFatal(Search::frame(path, searchMode, gScreen));
    setScriptedKey('w', 1);
    orFatal(Search::frame(path, searchMode, gScreen));
    Search::stop();
    return 0;
}
