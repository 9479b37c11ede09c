// quillwort-tool pix FILE OUT.ppm: decodes a PNG or JPEG file as the reader's loadPix does
// (the ".jpg" rule by FILE's name) and writes its pixels as a binary PPM. FILE is a file on disk,
// else a DATA/ name found as the reader finds it.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "ToolCommand.h"
#include "base/debug.h"
#include "gfx/pictureLoader.h"
#include "gfx/pixload.h"
#include "resfs/LockedPath.h"

namespace {

// "Cannot write [out] !" when the file cannot be created or closed.
Status writePpm(const char* out, const Pix& pix) {
    FileHandle f(std::fopen(out, "wb"));
    if (!f) return KW_ERROR("Cannot write [%s] !", out);
    std::fprintf(f.get(), "P6\n%d %d\n255\n", pix.width, pix.height);
    std::vector<unsigned char> row(size_t(pix.width) * 3);
    for (int y = 0; y < pix.height; ++y) {
        const uint32_t* p = pix.pixels + size_t(y) * pix.width;
        for (int x = 0; x < pix.width; ++x) {
            row[3 * x] = uint8_t(p[x] >> 16);
            row[3 * x + 1] = uint8_t(p[x] >> 8);
            row[3 * x + 2] = uint8_t(p[x]);
        }
        std::fwrite(row.data(), 1, row.size(), f.get());
    }
    if (!f.close()) return KW_ERROR("Cannot write [%s] !", out);
    return {};
}

int runPix(int argc, char** argv) {
    if (argc != 2) return usageError("pix");
    PictureLoaderScope loader;
    PixHolder pix;
    struct stat onDisk;
    if (stat(argv[0], &onDisk) == 0)
        orFatal(loadPixFromPath(argv[0], argv[0], &pix.pix));
    else
        orFatal(loadPix(argv[0], &pix.pix));
    orFatal(writePpm(argv[1], pix.pix));
    return 0;
}

ToolCommand cmd{"pix", "FILE OUT.ppm", runPix};

}  // namespace
