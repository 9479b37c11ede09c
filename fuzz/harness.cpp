/*
 * Prepares the files, the start-up state and the block count that the fuzz targets run on. An
 * input is cut at the separators by fuzzParts, and fuzzWriteFile puts the pieces in the current
 * folder, where the loaders open them under DATA/ names. Both folder set-ups call fuzzStart before
 * they load anything, because its data.rs is what makes those names resolve. They then leave a
 * pool in the program-wide fontPool for every later input to use.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/debug.h"
#include "font/FixedFont.h"
#include "gfx/pictureLoader.h"
#include "gfx/pngEncode.h"

namespace {
FixedFont gFixedFont;
}  // namespace

void fuzzStart() {
    debugSetLogPath("");
    fuzzWriteFile("data.rs", "");
}

FuzzBlockCheck::FuzzBlockCheck() : liveAtStart_(debugLiveBlocks()) {}

// Locals are destroyed in reverse order, so a target declares the check before the owners it
// covers; declared after them, it would count blocks that are about to be freed.
FuzzBlockCheck::~FuzzBlockCheck() {
    const int live = debugLiveBlocks();
    if (live == liveAtStart_) return;
    std::fprintf(stderr, "fuzz: %i debug block(s) alive before the input, %i after it\n", liveAtStart_, live);
    debugSetLogPath("/dev/stderr");
    FinalAllocRaport();
    std::abort();
}

std::vector<std::string> fuzzParts(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> parts;
    std::string rest(reinterpret_cast<const char*>(data), size);
    const size_t separatorLength = std::strlen(FUZZ_PART_SEPARATOR);
    // Stops one part short of count, so later separators stay in the last part: with count 2, a, b
    // and c joined by separators give "a" and "b\n----\nc".
    while (parts.size() + 1 < count) {
        size_t at = rest.find(FUZZ_PART_SEPARATOR);
        if (at == std::string::npos) break;
        parts.push_back(rest.substr(0, at));
        rest.erase(0, at + separatorLength);
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

bool fuzzWriteParts(const uint8_t* data, size_t size, std::initializer_list<const char*> names) {
    std::vector<std::string> parts = fuzzParts(data, size, names.size());
    size_t part = 0;
    for (const char* name : names)
        if (!fuzzWriteFile(name, parts[part++])) return false;
    return true;
}

bool fuzzWriteFile(const char* name, const std::string& bytes) {
    FILE* file = std::fopen(name, "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it can also report a
    // failure of bytes still buffered.
    return std::fclose(file) == 0 && written;
}

bool fuzzCopyFile(const char* from, const char* to) {
    FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
    // fread returns 0 at the end of the file and on an error alike, so the error flag is read
    // before the file is closed.
    bool read = !std::ferror(in);
    std::fclose(in);
    return read && fuzzWriteFile(to, bytes);
}

bool fuzzWritePng(const char* name, int width, int height, uint32_t colour, const uint32_t* pixels) {
    if (pixels) return savePng(name, width, height, pixels);
    std::vector<uint32_t> filled(size_t(width) * height, colour);
    return savePng(name, width, height, filled.data());
}

bool fuzzGifDeclaresEmptyPicture(const uint8_t* data, size_t size) {
    if (size < 13) return false;
    // The first 13 bytes are the header and screen descriptor; a low three-bit value of 1 in byte
    // 10 means 4 colours of 3 bytes, so the blocks start at 25.
    size_t pos = 13 + 3 * (size_t(2) << (data[10] & 7));
    // Skips the extension blocks: two bytes of introducer and label, then sub-blocks that each
    // start with their length, up to the zero length.
    while (pos < size && data[pos] == 0x21) {
        pos += 2;
        while (pos < size && data[pos] != 0) pos += data[pos] + 1;
        ++pos;
    }
    if (pos + 10 > size) return false;
    return (data[pos + 5] | data[pos + 6]) == 0 || (data[pos + 7] | data[pos + 8]) == 0;
}

Status fuzzLoadFixedFont() {
    fuzzWriteFile("fixed.fnt", std::string(4096, '\x3c'));
    fixedFont = &gFixedFont;
    return gFixedFont.load("DATA/fonts/fixed.fnt");
}

Status fuzzStartArticleFolder() {
    fuzzStart();
    static constexpr uint32_t PICTURE[] = {0xff0000, 0x00ff00, 0xff0000, 0x00ff00};
    fuzzWritePng("p.png", 2, 2, 0, PICTURE);
    if (!fuzzCopyFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "arial.ttf"))
        return KW_ERROR("Cannot copy the fuzz targets' face");
    kwPixLoaderInit();
    KW_TRY(fuzzLoadFixedFont());
    Expected<std::unique_ptr<FontPool>> pool = FontPool::open();
    if (!pool.ok()) return pool.takeError();
    fontPool = pool->release();
    return fontPool->addFont("DATA/fonts/arial.ttf");
}

Status fuzzStartBitmapFontFolder() {
    fuzzStart();
    constexpr int FRAMES = 8, FRAME = 8, ROWS = 6;
    std::vector<uint32_t> pixels(size_t(FRAMES) * FRAME * ROWS, 0x808080);
    // Start column, end and step depend on the frame: frame 5 paints columns 2, 4 and 6, and the
    // rest stays grey.
    for (int f = 0; f < FRAMES; ++f)
        for (int y = 0; y < ROWS; ++y)
            for (int x = f % 3; x < FRAME - f % 2; x += 1 + f % 2)
                pixels[size_t(y) * FRAMES * FRAME + f * FRAME + x] = (x + y) % 3 ? 0xffffff : 0xff0000;
    fuzzWritePng("font.png", FRAMES * FRAME, ROWS, 0, pixels.data());
    fuzzWritePng("wide.png", 2048, 2, 0xffffff);
    Expected<std::unique_ptr<FontPool>> pool = FontPool::open();
    if (!pool.ok()) return pool.takeError();
    fontPool = pool->release();
    return {};
}
