// The picture-loader layer: tells PNG from JPEG by the file's signature and hands out blocks
// that kwFreePicture releases.
#include "gfx/pictureLoader.h"

#include <sys/stat.h>

#include <cstring>

#include "base/debug.h"
#include "gfx/pictureDecoders.h"
#include "resfs/LockedPath.h"

namespace {

constexpr const char* PIX_ACCOUNT = "include/gfx";

bool isPng(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff; }

// The size of the regular file behind f; false for anything else (a folder, a pipe).
bool regularFileSize(FILE* f, uint64_t* size) {
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = uint64_t(st.st_size);
    return true;
}

uint32_t* decodeFile(FILE* f, int* width, int* height) {
    uint64_t size = 0;
    if (!regularFileSize(f, &size)) return nullptr;
    uint8_t signature[8];
    size_t got = std::fread(signature, 1, sizeof signature, f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return nullptr;
    if (isPng(signature, got)) return decodePng(f, size, width, height);
    if (isJpeg(signature, got)) return decodeJpeg(f, size, width, height);
    return nullptr;
}

}  // namespace

uint32_t* allocatePictureBlock(int width, int height) {
    // Debug blocks start on 16-byte boundaries, so the first pixel is the block's start.
    return static_cast<uint32_t*>(mallocDebug(int(int64_t(width) * height * 4 + 32), __LINE__, PIX_ACCOUNT));
}

void freePictureBlock(uint32_t* block) {
    if (block) freeDebug(block, __LINE__, PIX_ACCOUNT);
}

void kwPixLoaderInit() {}
void kwPixLoaderDeInit() {}

int kwLoadPicture(const char* path, int* width, int* height, uint32_t** pixels, int, int, int) {
    *pixels = nullptr;
    if (!path) return 0;
    FileHandle file = FileHandle::open(path, "rb");
    if (!file) return 0;
    int w = 0, h = 0;
    uint32_t* block = decodeFile(file.get(), &w, &h);
    file.close();
    if (!block) return 0;
    *width = w;
    *height = h;
    *pixels = block;
    return 1;
}

void kwFreePicture(uint32_t* pixels) { freePictureBlock(pixels); }
