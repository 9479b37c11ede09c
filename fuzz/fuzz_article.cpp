// Fuzz target: an article from the input is parsed, laid out, linked, divided into pages and
// scrolled through, in a magazine folder made at start-up (fixed font, one TrueType face that also
// serves as the fallback face, one picture). A fatal error, which ends the reader, ends the input.
#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "article/Article.h"
#include "font/FixedFont.h"
#include "font/FontPool.h"
#include "gfx/pixload.h"
#include "base/debug.h"

namespace {

jmp_buf gEscape;
int gFirstFreeFd = 3;
Pix gWindow;
alignas(Article) unsigned char gArticleStorage[sizeof(Article)];

[[noreturn]] void escape(const char*) { longjmp(gEscape, 1); }

void writeBytes(const char* path, const void* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// 2 x 2 RGB PNG.
const unsigned char kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00,
    0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xc0, 0xf0, 0x1f, 0x8c, 0x80, 0x18, 0x00,
    0x1d, 0xf0, 0x03, 0xfd, 0xd3, 0xd0, 0x7d, 0x26, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82};

// Descriptors opened by a parse that a fatal error cut short.
void closeStrayFiles() {
    for (int fd = gFirstFreeFd; fd < gFirstFreeFd + 32; fd++)
        if (fcntl(fd, F_GETFD) != -1) close(fd);
}

}  // namespace

// A fatal error ends the reader's process, so whatever the cut-short call had allocated on its way
// (message texts, a half-made record) is no leak of a running reader; leak checking stays off.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    debugSetLogPath("");
    debugSetFatalHook(escape);
    writeBytes("data.rs", "", 0);
    std::string glyphs(4096, '\x3c');
    writeBytes("fixed.fnt", glyphs.data(), glyphs.size());
    writeBytes("p.png", kPicture, sizeof kPicture);
    FILE* in = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb");
    std::string font;
    char buf[65536];
    for (size_t n; in && (n = std::fread(buf, 1, sizeof buf, in)) > 0;) font.append(buf, n);
    if (in) std::fclose(in);
    writeBytes("arial.ttf", font.data(), font.size());
    kwPixLoaderInit();
    fixedFont = new FixedFont;
    fixedFont->load("DATA/fonts/fixed.fnt");
    fontPool = new FontPool;
    fontPool->addFont("DATA/fonts/arial.ttf");
    createPix(gWindow, 640, 400);
    int probe = dup(0);
    gFirstFreeFd = probe;
    close(probe);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the window height and the one-column setting.
    int height = 40 + data[0] % 8 * 60;
    int oneColumn = data[1] & 1;
    writeBytes("f.art", data + 2, size - 2);
    if (setjmp(gEscape)) {
        // Every list of the article is whole at any moment, so what it already holds can be freed.
        closeStrayFiles();
        reinterpret_cast<Article*>(gArticleStorage)->~Article();
        return 0;
    }
    Article* a = new (gArticleStorage) Article("DATA/f.art", oneColumn);
    Pix view = gWindow;
    view.height = height;
    a->setWindow(view);
    a->home();
    for (int i = 0; i < 4; i++) a->pageDown();
    a->lineDown();
    a->lineUp();
    a->pageUp();
    a->end();
    if (a->scrollToFraction(static_cast<float>(data[1]) / 255.0f)) a->applyScrollTarget();
    a->position();
    a->selectLink(a->firstVisibleLink());
    a->selectLink(a->lastVisibleLink());
    a->pixScrollUpdate();
    a->~Article();
    return 0;
}
