// The GIF decoder: the whole file in one block, then the header parts in a fixed order and the
// LZW image data of the first image.
#include "gfx/gifload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/debug.h"
#include "gfx/pictureDecoders.h"

namespace {

constexpr int TABLE_SIZE = 4097;
constexpr int MAX_CODE_SIZE = 12;
constexpr size_t SCREEN_DESCRIPTOR_END = 13;
constexpr size_t IMAGE_DESCRIPTOR_SIZE = 10;

template <class T>
DebugBlock<T[]> allocateBlock(size_t count) {
    return DebugBlock<T[]>(static_cast<T*>(KW_MALLOC(int(count * sizeof(T)))));
}

// The whole file in one debug block; null when the path does not name a readable file.
DebugBlock<uint8_t[]> readGifFile(const char* path, size_t* size) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    DebugBlock<uint8_t[]> data;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < INT32_MAX) {
        size_t want = size_t(st.st_size);
        data = allocateBlock<uint8_t>(want);
        size_t got = 0;
        while (got < want) {
            ssize_t n = read(fd, data.get() + got, want - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got != want) data.reset();
        *size = want;
    }
    close(fd);
    return data;
}

// Codes least-significant bit first from the concatenated data sub-blocks, each sub-block
// copied into a 256-byte buffer first. A zero-length sub-block or the end of the file ends
// the data.
class CodeReader {
public:
    CodeReader(const uint8_t* file, size_t size, size_t pos) : file_(file), size_(size), pos_(pos) {}

    // The next code of `bits` bits, or -1 when the data has run out.
    int read(int bits) {
        if (count_ < bits) {
            refill();
            if (count_ < bits) return -1;
        }
        int code = int(acc_ & ((1u << bits) - 1));
        acc_ >>= bits;
        count_ -= bits;
        return code;
    }

private:
    void refill() {
        while (count_ <= 56) {
            if (blockPos_ == blockLen_ && !nextBlock()) return;
            acc_ |= uint64_t(block_[blockPos_++]) << count_;
            count_ += 8;
        }
    }

    bool nextBlock() {
        if (ended_ || pos_ >= size_) return false;
        size_t len = file_[pos_++];
        len = std::min(len, size_ - pos_);
        if (len == 0) {
            ended_ = true;
            return false;
        }
        std::memcpy(block_, file_ + pos_, len);
        pos_ += len;
        blockLen_ = int(len);
        blockPos_ = 0;
        return true;
    }

    const uint8_t* file_;
    size_t size_;
    size_t pos_;
    uint8_t block_[256];
    int blockLen_ = 0;
    int blockPos_ = 0;
    bool ended_ = false;
    uint64_t acc_ = 0;
    int count_ = 0;
};

struct LzwTables {
    uint8_t* stack;
    uint8_t* suffix;
    uint16_t* prefix;
};

// LZW with clear and end codes into out[0 .. capacity). Decoding stops at the end code, when
// the data runs out, when the picture is full, or at a malformed code chain (one that would
// overflow the stack, or one that runs through a slot not filled since the last clear).
void decodeLzw(CodeReader& in, int minCodeSize, const LzwTables& t, uint8_t* out, size_t capacity) {
    const int clear = 1 << minCodeSize, end = clear + 1, firstFree = clear + 2;
    int codeSize = minCodeSize + 1, topSlot = 1 << codeSize, slot = firstFree;
    int firstChar = 0, prevCode = 0;
    uint8_t* const outEnd = out + capacity;
    uint8_t* const stack = t.stack;
    for (int c = in.read(codeSize); c >= 0 && c != end && out < outEnd; c = in.read(codeSize)) {
        if (c == clear) {
            codeSize = minCodeSize + 1;
            topSlot = 1 << codeSize;
            slot = firstFree;
            do c = in.read(codeSize);
            while (c == clear);
            if (c < 0 || c == end) return;
            if (c >= slot) c = 0;  // the first code after a clear cannot refer to the table yet
            prevCode = firstChar = c;
            *out++ = uint8_t(c);
            continue;
        }
        int code = c, sp = 0;
        if (code >= slot) {  // the code being defined right now: previous string + its first byte
            stack[sp++] = uint8_t(firstChar);
            code = prevCode;
        }
        while (code >= firstFree) {
            // A slot not filled since the last clear holds nothing of this stream, and a chain
            // longer than any string is a loop: both are malformed data.
            if (code >= slot || sp >= TABLE_SIZE - 1) return;
            stack[sp++] = t.suffix[code];
            code = t.prefix[code];
        }
        stack[sp++] = uint8_t(code);
        if (slot < topSlot) {
            firstChar = code;
            t.suffix[slot] = uint8_t(code);
            t.prefix[slot] = uint16_t(prevCode);
            ++slot;
            prevCode = c;
        }
        if (slot >= topSlot && codeSize < MAX_CODE_SIZE) {
            topSlot <<= 1;
            ++codeSize;
        }
        // The stack holds the string backwards; whatever does not fit is dropped.
        int n = int(std::min<size_t>(size_t(sp), size_t(outEnd - out)));
        for (int i = 0; i < n; ++i) out[i] = stack[sp - 1 - i];
        out += n;
    }
}

// The most pixels `dataBytes` of LZW data can yield: each code takes at least 3 bits, and the
// k-th code of a stream expands to at most k + 2 bytes (never more than the stack holds). Small
// pictures are always allowed: their block costs little even when the data is missing.
uint64_t maxDecodablePixels(size_t dataBytes) {
    uint64_t codes = uint64_t(dataBytes) * 8 / 3;
    return std::max<uint64_t>(codes * std::min<uint64_t>(codes + 2, TABLE_SIZE), 65536);
}

uint16_t readLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Extension blocks (graphic control, comment, application, ...) that stand before the image:
// an introducer, a label, then sub-blocks up to a zero length. Returns the position after them,
// or 0 when the file ends inside one.
size_t skipExtensions(const uint8_t* file, size_t size, size_t pos) {
    while (pos < size && file[pos] == 0x21) {
        pos += 2;
        for (;;) {
            if (pos >= size) return 0;
            size_t len = file[pos++];
            if (len == 0) break;
            pos += len;
        }
    }
    return pos;
}

// Copies a colour table of `colours` entries into the zeroed palette buffer.
void fillPalette(uint8_t* palette, const uint8_t* table, size_t colours) {
    if (!palette) return;
    std::memset(palette, 0, 768);
    std::memcpy(palette, table, 3 * colours);
}

// The steps of decodeGif up to the decoded picture in pix; false on malformed data (pix may
// then hold a picture the caller frees).
bool decodeImage(const uint8_t* file, size_t size, Pix8* pix, uint8_t* palette) {
    if (size < 6 || (std::memcmp(file, "GIF89a", 6) != 0 && std::memcmp(file, "GIF87a", 6) != 0)) return false;
    if (size < SCREEN_DESCRIPTOR_END) return false;
    size_t colours = size_t(2) << (file[10] & 7);
    size_t pos = SCREEN_DESCRIPTOR_END + 3 * colours;
    if (size < pos) return false;
    fillPalette(palette, file + SCREEN_DESCRIPTOR_END, colours);
    pos = skipExtensions(file, size, pos);
    // Separator (1) and position (4) are skipped, then width, height and the packed byte.
    if (pos == 0 || size < pos + IMAGE_DESCRIPTOR_SIZE) return false;
    int width = readLe16(file + pos + 5), height = readLe16(file + pos + 7);
    int imagePacked = file[pos + 9];
    pos += IMAGE_DESCRIPTOR_SIZE;
    // A local colour table is the one the indices refer to: it becomes the palette.
    if (imagePacked & 0x80) {
        size_t localColours = size_t(2) << (imagePacked & 7);
        if (size < pos + 3 * localColours) return false;
        fillPalette(palette, file + pos, localColours);
        pos += 3 * localColours;
    }
    // A picture larger than its data could ever fill, or than the loader hands out, is not allocated.
    if (!pictureSizeAllowed(uint64_t(width), uint64_t(height), 1)) return false;
    size_t dataBytes = size > pos + 1 ? size - pos - 1 : 0;
    if (width > 0 && height > 0 && uint64_t(width) * height > maxDecodablePixels(dataBytes)) return false;
    createPix8(*pix, width, height);
    if (size <= pos) return false;
    int minCodeSize = file[pos++];
    if (minCodeSize < 2 || minCodeSize > 9) return false;

    DebugBlock<uint8_t[]> stack = allocateBlock<uint8_t>(TABLE_SIZE);
    DebugBlock<uint8_t[]> suffix = allocateBlock<uint8_t>(TABLE_SIZE);
    DebugBlock<uint16_t[]> prefix = allocateBlock<uint16_t>(TABLE_SIZE);
    CodeReader reader(file, size, pos);
    decodeLzw(reader, minCodeSize, LzwTables{stack.get(), suffix.get(), prefix.get()}, pix->pixels,
              size_t(width) * size_t(height));
    return true;
}

}  // namespace

int decodeGif(const uint8_t* data, size_t size, Pix8* pix, uint8_t* palette) {
    pix->pixels = nullptr;
    if (decodeImage(data, size, pix, palette)) return 1;
    freePix8(*pix);
    KW_LOG("Any error");
    return 0;
}

int loadGif(const char* path, Pix8* pix, uint8_t* palette) {
    pix->pixels = nullptr;
    size_t size = 0;
    DebugBlock<uint8_t[]> file = readGifFile(path, &size);
    if (!file) {
        KW_LOG("Cannot open [%s]", path);
        return 0;
    }
    return decodeGif(file.get(), size, pix, palette);
}
