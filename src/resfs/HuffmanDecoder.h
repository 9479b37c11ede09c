// Decodes the data block of a packed archive entry: 1024 bytes of byte counts, then the code
// stream (least significant bit first) ending with the end symbol's code.
#pragma once
#include <cstddef>
#include <cstdint>

class HuffmanDecoder {
public:
    // Fills `out` with the decoded bytes and returns how many were produced, or -1 when the block
    // is broken: shorter than its count table, all counts zero, or decoding more than `outSize`
    // bytes. Bytes past the end of the block read as zero bits. Never writes past out + outSize.
    // Re-entrant: all working storage is local to the call.
    static int64_t decode(const uint8_t* block, size_t blockSize, uint8_t* out, size_t outSize);

    // The same result by walking the tree one bit at a time; slow, kept to check the fast path.
    static int64_t decodeBitByBit(const uint8_t* block, size_t blockSize, uint8_t* out, size_t outSize);

    static constexpr size_t COUNTS_BYTES = 1024;
};
