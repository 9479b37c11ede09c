// The picture-loader layer: tells PNG from JPEG by the file's signature and hands out blocks
// that kwFreePicture releases.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "gfx/pictureDecoders.h"
#include "gfx/pixload.h"

namespace {

// Reads the whole regular file at path into a malloc'd block; null when it cannot.
uint8_t* readWholeFile(const char* path, size_t* size) {
    // The caller gets a block it must release with std::free; size is set only for a regular file
    // that is not empty.
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    uint8_t* data = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        data = static_cast<uint8_t*>(std::malloc(size_t(st.st_size)));
        size_t got = 0;
        // read may deliver less than asked, so the loop goes on until st_size bytes are in. An
        // error or an early end leaves got short, and the partial block is then dropped: a file
        // that shrinks meanwhile fails instead of decoding half.
        while (data && got < size_t(st.st_size)) {
            ssize_t n = read(fd, data + got, size_t(st.st_size) - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (data && got != size_t(st.st_size)) {
            std::free(data);
            data = nullptr;
        }
        *size = got;
    }
    close(fd);
    return data;
}

// The length test comes first, so a file under 8 bytes is never compared beyond its end.
bool isPng(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff; }

}  // namespace

void kwPixLoaderInit() {}
void kwPixLoaderDeInit() {}

int kwLoadPicture(const char* path, int* width, int* height, uint32_t** pixels, int, int, int) {
    *pixels = nullptr;
    size_t size = 0;
    uint8_t* data = path ? readWholeFile(path, &size) : nullptr;
    if (!data) return 0;
    int w = 0, h = 0;
    uint32_t* block = nullptr;
    if (isPng(data, size)) block = decodePng(data, size, &w, &h);
    else if (isJpeg(data, size)) block = decodeJpeg(data, size, &w, &h);
    // The file bytes go before the result is looked at, so success and failure both release them.
    // Width and height stay untouched on failure; only pixels is nulled.
    std::free(data);
    if (!block) return 0;
    *width = w;
    *height = h;
    *pixels = block;
    return 1;
}

void kwFreePicture(uint32_t* pixels) { std::free(pixels); }
