/*
 * Turns file contents into archive entries, each a header followed by a stored or Huffman-packed
 * block. A BlockPlan counts the bytes, builds the tree and derives the codes, which gives the
 * exact packed size before anything is encoded. Adding a file compares that size with the original
 * and encodes from the same plan only when packing wins. Entries go to the caller's stream in call
 * order.
 */
#include "resfs/ArchiveWriter.h"

#include <cstring>

#include "resfs/HuffmanDecoder.h"
#include "resfs/HuffmanTree.h"
#include "resfs/ResourceArchive.h"

namespace {

struct Code {
    uint64_t bits;  // the first step from the root in bit 0
    int length;
};

void countBytes(const uint8_t* bytes, size_t size, uint32_t counts[256]) {
    // Four tables so that runs of one byte value do not stall on a single counter.
    static_assert(HuffmanDecoder::COUNTS_BYTES == 4 * 256);
    uint32_t partial[4][256] = {};
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        ++partial[0][bytes[i]];
        ++partial[1][bytes[i + 1]];
        ++partial[2][bytes[i + 2]];
        ++partial[3][bytes[i + 3]];
    }
    for (; i < size; ++i) ++partial[0][bytes[i]];
    for (int b = 0; b < 256; ++b) counts[b] = partial[0][b] + partial[1][b] + partial[2][b] + partial[3][b];
}

// Codes of the tree the reader rebuilds from the same counts. Files within MAX_FILE_SIZE give
// trees at most about 45 levels deep, so every code fits in 64 bits.
void codesOf(const HuffmanTree& tree, Code codes[HuffmanTree::SYMBOLS]) {
    for (int s = 0; s < HuffmanTree::SYMBOLS; ++s) {
        codes[s] = Code{0, 0};
        int node = tree.leafOf[s];
        // A byte that does not occur has no leaf and keeps length 0, so it adds nothing in
        // streamBits.
        if (node < 0) continue;
        int length = 0;
        for (int n = node; tree.nodes[n].parent >= 0; n = tree.nodes[n].parent) ++length;
        uint64_t bits = 0;
        int depth = length;
        // Climbs from leaf to root, so the highest bit is settled first. A leaf reached by child
        // 1, child 0, child 1 has length 3 and sets bit 2, then bit 0, giving binary 101.
        for (int n = node; tree.nodes[n].parent >= 0; n = tree.nodes[n].parent) {
            --depth;
            const HuffmanNode& parent = tree.nodes[tree.nodes[n].parent];
            if (parent.child[1] == n) bits |= uint64_t(1) << depth;
        }
        codes[s] = Code{bits, length};
    }
}

uint64_t streamBits(const uint32_t counts[256], const Code codes[HuffmanTree::SYMBOLS]) {
    uint64_t bits = uint64_t(codes[HuffmanTree::END_SYMBOL].length);
    for (int b = 0; b < 256; ++b) bits += uint64_t(counts[b]) * uint64_t(codes[b].length);
    return bits;
}

// The counts, codes and block size of one file, worked out once for the size test and the coding.
struct BlockPlan {
    uint32_t counts[256];
    Code codes[HuffmanTree::SYMBOLS];
    size_t streamBytes;
    size_t blockSize() const { return HuffmanDecoder::COUNTS_BYTES + streamBytes; }

    BlockPlan(const uint8_t* bytes, size_t size) {
        countBytes(bytes, size, counts);
        // The reader runs the same build on the stored counts, so ties between equal weights fall
        // the same way and the codes match.
        HuffmanTree tree;
        tree.build(counts);
        codesOf(tree, codes);
        // Rounds up to whole bytes: 17 bits take 3.
        streamBytes = size_t((streamBits(counts, codes) + 7) / 8);
    }
};

// Packs codes least significant bit first; whole 32-bit words go out at once.
class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : out_(out) {}
    void put(uint64_t bits, int length) {
        // put32 may have 31 bits pending, so 32 more still fit the 64-bit buffer. A 45-bit code
        // goes out as its low 32 bits, then the other 13.
        while (length > 32) {
            put32(uint32_t(bits), 32);
            bits >>= 32;
            length -= 32;
        }
        put32(uint32_t(bits), length);
    }
    // Call after the last put: it writes the pending bits, at most 31, and pads the final byte
    // with zeros. Ten bits left make two bytes.
    uint8_t* finish() {
        while (count_ > 0) {
            *out_++ = uint8_t(buffer_);
            buffer_ >>= 8;
            count_ = count_ > 8 ? count_ - 8 : 0;
        }
        return out_;
    }

private:
    // Bits above `length` must be zero, or they would be ORed into the next code's place.
    void put32(uint32_t bits, int length) {
        buffer_ |= uint64_t(bits) << count_;
        count_ += length;
        if (count_ >= 32) {
            uint32_t word = uint32_t(buffer_);
            std::memcpy(out_, &word, 4);  // little-endian machine
            out_ += 4;
            buffer_ >>= 32;
            count_ -= 32;
        }
    }
    uint8_t* out_;
    uint64_t buffer_ = 0;
    int count_ = 0;
};

void putLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// `bytes` must be the data the plan was made from, because the plan's counts size the buffer.
std::vector<uint8_t> encodeBlock(const BlockPlan& plan, const uint8_t* bytes, size_t size) {
    // Room for the writer's whole-word stores past the last byte.
    std::vector<uint8_t> block(plan.blockSize() + 16);
    for (int b = 0; b < 256; ++b) putLe32(block.data() + 4 * b, plan.counts[b]);
    BitWriter writer(block.data() + HuffmanDecoder::COUNTS_BYTES);
    for (size_t i = 0; i < size; ++i) writer.put(plan.codes[bytes[i]].bits, plan.codes[bytes[i]].length);
    writer.put(plan.codes[HuffmanTree::END_SYMBOL].bits, plan.codes[HuffmanTree::END_SYMBOL].length);
    writer.finish();
    block.resize(plan.blockSize());
    return block;
}

}  // namespace

size_t ArchiveWriter::packedBlockSize(const uint8_t* bytes, size_t size) { return BlockPlan(bytes, size).blockSize(); }

std::vector<uint8_t> ArchiveWriter::packBlock(const uint8_t* bytes, size_t size) {
    return encodeBlock(BlockPlan(bytes, size), bytes, size);
}

std::vector<uint8_t> ArchiveWriter::header(const char* name, int32_t storedSize, int32_t fileSize, uint8_t packed,
                                           int32_t magic) {
    std::vector<uint8_t> h(RESOURCE_HEADER_SIZE, 0);
    putLe32(h.data(), uint32_t(magic));
    // A longer name is cut, and the zero-filled header leaves a terminator after it.
    std::memcpy(h.data() + 4, name, strnlen(name, RESOURCE_NAME_SIZE - 1));
    putLe32(h.data() + 261, uint32_t(storedSize));
    putLe32(h.data() + 265, uint32_t(fileSize));
    h[269] = packed;
    return h;
}

bool ArchiveWriter::addRaw(const char* name, const uint8_t* block, size_t blockSize, int32_t fileSize,
                           uint8_t packed) {
    std::vector<uint8_t> h = header(name, int32_t(blockSize), fileSize, packed);
    // An empty block skips the second write, so `block` may be null then.
    return std::fwrite(h.data(), 1, h.size(), out_) == h.size() &&
           (blockSize == 0 || std::fwrite(block, 1, blockSize, out_) == blockSize);
}

ArchiveWriter::AddResult ArchiveWriter::add(const char* name, const uint8_t* bytes, size_t size) {
    size_t nameLength = std::strlen(name);
    if (nameLength == 0) return AddResult::NAME_EMPTY;
    if (nameLength > MAX_NAME_LENGTH) return AddResult::NAME_TOO_LONG;
    if (size > MAX_FILE_SIZE) return AddResult::FILE_TOO_LARGE;
    bool ok;
    // Comes after the size check, so the counts plus the end symbol's one stay within the tree's
    // signed 32-bit weights.
    BlockPlan plan(bytes, size);
    // The count table alone takes 1024 bytes, so a file of that size or smaller is stored as it
    // is.
    if (size > 0 && plan.blockSize() < size) {
        std::vector<uint8_t> block = encodeBlock(plan, bytes, size);
        ok = addRaw(name, block.data(), block.size(), int32_t(size), 1);
    } else {
        ok = addRaw(name, bytes, size, int32_t(size), 0);  // an empty file is always stored
    }
    return ok ? AddResult::ADDED : AddResult::WRITE_FAILED;
}
