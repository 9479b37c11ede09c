// Writes archives the reader accepts: entries one after another, each a header with the magic, a
// non-empty name of at most 256 characters and the sizes, followed by exactly its data block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class ArchiveWriter {
public:
    // Largest file the format can count (every count and their sum plus one below 2^31).
    static constexpr size_t MAX_FILE_SIZE = 0x7FFFFFFE;
    static constexpr size_t MAX_NAME_LENGTH = 256;

    enum class AddResult { ADDED, NAME_EMPTY, NAME_TOO_LONG, FILE_TOO_LARGE, WRITE_FAILED };

    explicit ArchiveWriter(FILE* out) : out_(out) {}

    // Adds one file: Huffman-packed (flag 1) when that makes its data block smaller than the
    // file, else stored (flag 0); an empty file is always stored.
    AddResult add(const char* name, const uint8_t* bytes, size_t size);
    // Adds an entry as given, for hand-made archives (tests, broken fixtures).
    bool addRaw(const char* name, const uint8_t* block, size_t blockSize, int32_t fileSize, uint8_t packed);

    // The packed data block of `bytes`: the 256 byte counts, then the code stream with the end code.
    static std::vector<uint8_t> packBlock(const uint8_t* bytes, size_t size);
    // Size of that block, computed from the counts alone.
    static size_t packedBlockSize(const uint8_t* bytes, size_t size);
    // A 270-byte entry header.
    static std::vector<uint8_t> header(const char* name, int32_t storedSize, int32_t fileSize, uint8_t packed,
                                       int32_t magic = 0x666);

private:
    FILE* out_;
};
