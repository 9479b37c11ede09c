#include "articleSession.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ToolCommand.h"
#include "article/RecordArena.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "resfs/ResourceFile.h"
#include "base/debug.h"

namespace {
// The largest size and page number taken: a picture of that size still fits in memory.
constexpr int MAX_NUMBER = 16384;
}  // namespace

bool parseArticleOptions(int argc, char** argv, bool withOut, bool withDrawFlags, ArticleOptions& options) {
    int positional = 0;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        if (std::strcmp(a, "--one-column") == 0) {
            options.oneColumn = 1;
        } else if (std::strcmp(a, "--height") == 0) {
            if (!hasValue || !parseWholeNumber(argv[++i], 1, MAX_NUMBER, options.height)) return false;
        } else if (withDrawFlags && std::strcmp(a, "--width") == 0) {
            if (!hasValue || !parseWholeNumber(argv[++i], 1, MAX_NUMBER, options.width)) return false;
        } else if (withDrawFlags && std::strcmp(a, "--page") == 0) {
            if (!hasValue || !parseWholeNumber(argv[++i], 0, MAX_NUMBER, options.page)) return false;
        } else if (a[0] == '-' && a[1] == '-') {
            return false;
        } else if (positional == 0) {
            options.name = a;
            positional++;
        } else if (positional == 1 && withOut) {
            options.out = a;
            positional++;
        } else {
            return false;
        }
    }
    return positional == (withOut ? 2 : 1);
}

void startArticleServices() {
    kwPixLoaderInit();
    fixedFont = new FixedFont;
    orFatal(fixedFont->load("DATA/fonts/fixed.fnt"));
    fontPool = new FontPool;
    orFatal(loadFontList(*fontPool));
}

void stopArticleServices() {
    RecordArena::releaseSpares();
    delete fontPool;
    fontPool = nullptr;
    delete fixedFont;
    fixedFont = nullptr;
    ResourceFile::close();
    kwPixLoaderDeInit();
}

void writePngFile(const char* path, const Pix& pix) {
    FILE* file = std::fopen(path, "wb");
    if (!file) KW_FATAL("Cannot write [%s] !", path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(pix.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        KW_FATAL("Cannot write [%s] !", path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, pix.width, pix.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pix.height; y++) {
        const uint32_t* p = pix.pixels + static_cast<size_t>(y) * pix.width;
        for (int x = 0; x < pix.width; x++) {
            row[3 * x] = static_cast<png_byte>(p[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) KW_FATAL("Cannot write [%s] !", path);
}
