// Fuzz target: the search configuration DATA/configs/search.txt from the input, read by the
// search's start (with a small box picture and an empty article list made at start-up), then two
// frames of the search box drawn at the positions it gives, the second with a key typed. An error
// the search hands back ends the input; the search's scope stops it on the way out.
#include <SDL/SDL_keysym.h>

#include <cstdint>

#include "base/debug.h"
#include "harness.h"
#include "input/keyState.h"
#include "search/Search.h"

namespace {
Pix gScreen;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzStart();
    fuzzWritePng("search.png", 8, 4, 0x00ff00);
    fuzzWriteFile("search.lst", "");
    orFatal(fuzzLoadFixedFont());
    useScriptedKeyState(true);
    createPix(gScreen, 640, 480);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteFile("search.txt", std::string(reinterpret_cast<const char*>(data), size))) return 0;
    FuzzBlockCheck blocks;
    Expected<SearchScope> search = SearchScope::start();
    if (!search.ok()) return 0;
    char path[1024] = {};
    int searchMode = 1;
    if (!Search::frame(path, searchMode, gScreen).ok()) return 0;
    setScriptedKey('w', 1);
    // The last step: its error, like any other, only ends the input.
    (void)Search::frame(path, searchMode, gScreen);
    return 0;
}
