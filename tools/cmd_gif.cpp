// quillwort-tool gif FILE OUT.pgm [PALETTE]: runs the reader's GIF decoder on FILE and writes
// the palette indices as a binary PGM, and with PALETTE also the 768-byte palette. FILE is a file
// on disk, else a DATA/ name found as the reader finds it.
#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "ToolCommand.h"
#include "base/debug.h"
#include "gfx/gifload.h"
#include "resfs/LockedPath.h"

namespace {

// "Cannot write [out] !" when the file cannot be created or closed.
Status writeBytes(const char* out, const char* header, const uint8_t* bytes, size_t count) {
    FileHandle f(std::fopen(out, "wb"));
    if (!f) return KW_ERROR("Cannot write [%s] !", out);
    std::fputs(header, f.get());
    std::fwrite(bytes, 1, count, f.get());
    if (!f.close()) return KW_ERROR("Cannot write [%s] !", out);
    return {};
}

// The decoded picture to `pgm`, and its palette to `palette` when that is not null.
Status convertGif(const char* gif, const char* pgm, const char* paletteOut) {
    Pix8Holder pix;
    uint8_t palette[768];
    struct stat onDisk;
    std::optional<LockedPath> named;
    if (stat(gif, &onDisk) != 0) {
        Expected<LockedPath> locked = LockedPath::lock(gif);
        if (!locked.ok()) return locked.takeError();
        named.emplace(std::move(*locked));
    }
    // The reader's callers turn a failed decode into this message.
    if (!loadGif(named ? named->path() : gif, &pix.pix, palette)) return KW_ERROR("Pix loader error ![GIF]");
    char header[64];
    std::snprintf(header, sizeof header, "P5\n%d %d\n255\n", pix.pix.width, pix.pix.height);
    KW_TRY(writeBytes(pgm, header, pix.pix.pixels, size_t(pix.pix.width) * size_t(pix.pix.height)));
    if (paletteOut) KW_TRY(writeBytes(paletteOut, "", palette, sizeof palette));
    return {};
}

int runGif(int argc, char** argv) {
    if (argc != 2 && argc != 3) return usageError("gif");
    orFatal(convertGif(argv[0], argv[1], argc == 3 ? argv[2] : nullptr));
    return 0;
}

ToolCommand cmd{"gif", "FILE OUT.pgm [PALETTE]", runGif};

}  // namespace
