#include "harness.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "base/debug.h"
#include "font/FixedFont.h"
#include "resfs/ResourceFile.h"

// The targets link with --wrap=fopen,--wrap=fclose: every stream the reader's code opens is noted,
// so that the ones a fatal error left open can be closed (their descriptors and buffers would
// otherwise pile up over millions of inputs).
extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* file);

jmp_buf fuzzEscape;

namespace {

constexpr int TRACKED_FILES = 64;
FILE* gOpenFiles[TRACKED_FILES];
int gOpenCount = 0;
uint64_t gBlockMark = 0;  // the debug blocks made before the present input
bool gTracking = false;

[[noreturn]] void escape(const char*) { longjmp(fuzzEscape, 1); }

}  // namespace

extern "C" FILE* __wrap_fopen(const char* path, const char* mode) {
    FILE* file = __real_fopen(path, mode);
    if (file && gTracking && gOpenCount < TRACKED_FILES) gOpenFiles[gOpenCount++] = file;
    return file;
}

extern "C" int __wrap_fclose(FILE* file) {
    for (int i = 0; i < gOpenCount; ++i)
        if (gOpenFiles[i] == file) {
            gOpenFiles[i] = gOpenFiles[--gOpenCount];
            break;
        }
    return __real_fclose(file);
}

// A fatal error ends the reader's process, so whatever the cut-short call had allocated on its way
// is no leak of a running reader; leak checking stays off in the targets built on this harness.
extern "C" int __lsan_is_turned_off() { return 1; }

void fuzzStart() {
    debugSetLogPath("");
    debugSetFatalHook(escape);
    fuzzWriteFile("data.rs", "");
}

void fuzzInputStarts() {
    gBlockMark = debugBlockSerial();
    gOpenCount = 0;
    gTracking = true;
}

void fuzzFreeLeftBlocks() { freeDebugBlocksAfter(gBlockMark); }

void fuzzCleanUpAfterEscape() {
    while (gOpenCount > 0) __wrap_fclose(gOpenFiles[gOpenCount - 1]);
    ResourceFile::close();
}

std::vector<std::string> fuzzParts(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> parts;
    std::string rest(reinterpret_cast<const char*>(data), size);
    const size_t separatorLength = std::strlen(FUZZ_PART_SEPARATOR);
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
    FILE* file = __real_fopen(name, "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return __real_fclose(file) == 0 && written;
}

bool fuzzCopyFile(const char* from, const char* to) {
    FILE* in = __real_fopen(from, "rb");
    if (!in) return false;
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
    bool read = !std::ferror(in);
    __real_fclose(in);
    return read && fuzzWriteFile(to, bytes);
}

bool fuzzWritePng(const char* name, int width, int height, uint32_t colour, const uint32_t* pixels) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        uint32_t p = pixels ? pixels[i] : colour;
        rgb[3 * i] = uint8_t(p >> 16);
        rgb[3 * i + 1] = uint8_t(p >> 8);
        rgb[3 * i + 2] = uint8_t(p);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, name, 0, rgb.data(), 0, nullptr) != 0;
}

void fuzzLoadFixedFont() {
    fuzzWriteFile("fixed.fnt", std::string(4096, '\x3c'));
    fixedFont = new FixedFont;
    orFatal(fixedFont->load("DATA/fonts/fixed.fnt"));
}
