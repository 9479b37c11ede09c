// libFuzzer target: the picture loader (PNG and JPEG through the codec libraries) and the
// masking loadPix applies to what it returns. A picture adoptLoadedPicture refuses (it then
// releases the block) ends the input; no input may leave a debug block behind.
#include <cstdint>
#include <cstdio>

#include "base/debug.h"
#include "gfx/pixload.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (debugSetLogPath(""), true);
    (void)quiet;
    FILE* f = std::fopen("fuzz.pic", "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FuzzBlockCheck blocks;
    int width = 0, height = 0;
    uint32_t* block = nullptr;
    if (kwLoadPicture("fuzz.pic", &width, &height, &block, 0, 0, 0)) {
        Pix pix;
        if (!adoptLoadedPicture(size % 2 ? "fuzz.jpg" : "fuzz.png", 1, width, height, block, &pix).ok()) return 0;
        freePix(pix);
    }
    return 0;
}
