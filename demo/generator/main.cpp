// quillwort-demogen SOURCE OUT: makes the demo magazine. The text sources under SOURCE/magazine
// (articles, configuration and lists, in UTF-8) are copied into OUT/magazine in the magazine's
// code page; everything else — fonts, pictures, masks, panel files, tunes, the key file — is made
// here. The document that the magazine's EXE: link opens goes beside them, into OUT.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"
#include "codePage.h"
#include "fonts.h"
#include "music.h"
#include "output.h"

namespace fs = std::filesystem;

namespace {
// Every file under the source tree, in name order so that the output never depends on the order
// the file system lists them in.
void copyTextSources(const fs::path& source) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(source))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = fs::relative(file, source).generic_string();
        writeBytes(name, toCodePage(readText(file.string()), name));
    }
}

// The key table: 33 little-endian codes, the reader's own defaults.
void makeKeyFile() {
    const unsigned codes[33] = {1,  28, 0,  200, 205, 208, 203, 52, 51, 199, 207, 31, 25, 35, 33, 57, 201,
                                209, 2, 3,  4,   17,  5,   6,   21, 203, 205, 200, 30, 32, 31, 11, 50};
    std::string bytes;
    for (unsigned c : codes)
        for (int shift = 0; shift < 32; shift += 8) bytes += char((c >> shift) & 0xff);
    writeBytes("DATA/configs/keydefs.cfg", bytes);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillwort-demogen SOURCE OUT\n");
        return 2;
    }
    fs::path source = argv[1], out = argv[2];
    fs::path magazine = out / "magazine";
    fs::remove_all(magazine);
    setOutputRoot(magazine.string());

    copyTextSources(source / "magazine");
    makeTrueTypeFaces((source / "magazine/DATA/configs/fonts.txt").string());
    makeFixedFont("DATA/fonts/fixed.fnt");
    makeBitmapFont("DATA/fonts/quill.bmf", "DATA/fonts/quill.png", "DATA/fonts/quill.chr");
    makeKeyFile();
    makePanels();
    makeCovers();
    Canvas icon = makeCursorAndIcon();
    makeSearchBox();
    makePlasma();
    makeIllustrations();
    makeTunes("DATA/msx");

    setOutputRoot(out.string());
    writeBytes("quillwort-notes.txt", readText((source / "quillwort-notes.txt").string()));
    writeDesktopIcons(icon, "org.quillwort.Reader");
    return 0;
}
