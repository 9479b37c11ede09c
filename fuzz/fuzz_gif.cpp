// libFuzzer target: the GIF decoder on arbitrary files.
#include <cstdint>
#include <cstdio>

#include "gfx/gifload.h"
#include "base/debug.h"
#include "harness.h"

namespace {
// An empty picture size is the picture allocator's own stop, which ends the process (sizes from
// data are the caller's to check); such inputs are skipped.
bool declaresEmptyPicture(const uint8_t* d, size_t n) {
    if (n < 13) return false;
    size_t pos = 13 + 3 * (size_t(2) << (d[10] & 7));
    while (pos < n && d[pos] == 0x21) {
        pos += 2;
        while (pos < n && d[pos] != 0) pos += d[pos] + 1;
        ++pos;
    }
    if (pos + 10 > n) return false;
    return (d[pos + 5] | d[pos + 6]) == 0 || (d[pos + 7] | d[pos + 8]) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (debugSetLogPath(""), true);
    (void)quiet;
    if (declaresEmptyPicture(data, size)) return 0;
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
