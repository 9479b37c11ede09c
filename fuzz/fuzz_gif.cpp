// libFuzzer target: the GIF decoder on arbitrary files. A decoded picture is freed again, and a
// failed decode must leave no debug block behind.
#include <cstdint>
#include <cstdio>

#include "base/debug.h"
#include "gfx/gifload.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (debugSetLogPath(""), true);
    (void)quiet;
    if (fuzzGifDeclaresEmptyPicture(data, size)) return 0;
    FILE* f = std::fopen("fuzz.gif", "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FuzzBlockCheck blocks;
    Pix8 pix;
    uint8_t palette[768];
    if (loadGif("fuzz.gif", &pix, palette)) freePix8(pix);
    return 0;
}
