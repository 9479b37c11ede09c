// quillwort-tool pix FILE OUT.ppm: decodes a PNG or JPEG file as the reader's loadPix does
// (the ".jpg" rule by FILE's name) and writes its pixels as a binary PPM.
#include <cstdio>
#include <vector>

#include "ToolCommand.h"
#include "gfx/pixload.h"
#include "base/debug.h"

namespace {

void writePpm(const char* out, const Pix& pix) {
    FILE* f = std::fopen(out, "wb");
    if (!f) KW_FATAL("Cannot write [%s] !", out);
    std::fprintf(f, "P6\n%d %d\n255\n", pix.width, pix.height);
    std::vector<unsigned char> row(size_t(pix.width) * 3);
    for (int y = 0; y < pix.height; ++y) {
        const uint32_t* p = pix.pixels + size_t(y) * pix.width;
        for (int x = 0; x < pix.width; ++x) {
            row[3 * x] = uint8_t(p[x] >> 16);
            row[3 * x + 1] = uint8_t(p[x] >> 8);
            row[3 * x + 2] = uint8_t(p[x]);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    if (std::fclose(f) != 0) KW_FATAL("Cannot write [%s] !", out);
}

int runPix(int argc, char** argv) {
    if (argc != 2) return usageError("pix");
    kwPixLoaderInit();
    Pix pix;
    orFatal(loadPixFromPath(argv[0], argv[0], &pix));
    writePpm(argv[1], pix);
    freePix(pix);
    kwPixLoaderDeInit();
    return 0;
}

ToolCommand cmd{"pix", "FILE OUT.ppm", runPix};

}  // namespace
