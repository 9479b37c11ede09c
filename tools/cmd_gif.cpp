// quillwort-tool gif FILE OUT.pgm [PALETTE]: runs the reader's GIF decoder on FILE and writes
// the palette indices as a binary PGM, and with PALETTE also the 768-byte palette.
#include <cstdio>

#include "ToolCommand.h"
#include "gfx/gifload.h"
#include "base/debug.h"

namespace {

void writeBytes(const char* out, const char* header, const uint8_t* bytes, size_t count) {
    FILE* f = std::fopen(out, "wb");
    if (!f) KW_FATAL("Cannot write [%s] !", out);
    std::fputs(header, f);
    std::fwrite(bytes, 1, count, f);
    if (std::fclose(f) != 0) KW_FATAL("Cannot write [%s] !", out);
}

int runGif(int argc, char** argv) {
    if (argc != 2 && argc != 3) return usageError("gif");
    Pix8 pix;
    uint8_t palette[768];
    // The reader's callers turn a failed decode into this fatal message.
    if (!loadGif(argv[0], &pix, palette)) KW_FATAL("Pix loader error ![GIF]");
    char header[64];
    std::snprintf(header, sizeof header, "P5\n%d %d\n255\n", pix.width, pix.height);
    writeBytes(argv[1], header, pix.pixels, size_t(pix.width) * size_t(pix.height));
    if (argc == 3) writeBytes(argv[2], "", palette, sizeof palette);
    freePix8(pix);
    return 0;
}

ToolCommand cmd{"gif", "FILE OUT.pgm [PALETTE]", runGif};

}  // namespace
