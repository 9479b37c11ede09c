#include "resfs/HuffmanDecoder.h"

#include <bit>
#include <cstring>

#include "resfs/HuffmanTree.h"

namespace {

// The fast path looks the next TABLE_BITS bits up in one table. An entry either holds up to three
// whole byte codes that fit in those bits (their bytes, total length, how many), or is special:
// the end symbol's code, or a code longer than the table whose walk goes on bit by bit from the
// inner node reached after TABLE_BITS bits.
constexpr int TABLE_BITS = 12;
constexpr uint32_t TABLE_SIZE = 1u << TABLE_BITS;
constexpr uint32_t TABLE_MASK = TABLE_SIZE - 1;
constexpr uint32_t SPECIAL = 0x80000000u;
constexpr uint32_t END_CODE = 0x40000000u;

uint32_t lengthOf(uint32_t e) { return (e >> 24) & 15; }
uint32_t countOf(uint32_t e) { return (e >> 28) & 3; }
uint32_t byteEntry(uint32_t bytes, uint32_t length, uint32_t count) { return bytes | length << 24 | count << 28; }

struct DecodeTable {
    uint32_t entry[TABLE_SIZE];

    void build(const HuffmanTree& tree) {
        fill(tree, tree.root, 0, 0);
        combineFollowingCodes();
    }

private:
    // Single-code entries: every table index whose low bits are a leaf's code gets that leaf.
    void fill(const HuffmanTree& tree, int node, uint32_t code, int depth) {
        const HuffmanNode& n = tree.nodes[node];
        if (n.symbol >= 0) {
            uint32_t e = n.symbol == HuffmanTree::END_SYMBOL ? SPECIAL | END_CODE | uint32_t(depth) << 24
                                                             : byteEntry(uint32_t(n.symbol), depth, 1);
            for (uint32_t high = 0; high < (1u << (TABLE_BITS - depth)); ++high) entry[code | high << depth] = e;
        } else if (depth == TABLE_BITS) {
            entry[code] = SPECIAL | uint32_t(node);
        } else {
            fill(tree, n.child[0], code, depth + 1);
            fill(tree, n.child[1], code | 1u << depth, depth + 1);
        }
    }

    // Appends the byte codes that follow the first one while they still fit in the index bits;
    // the bits above a shifted index are zero, so a code is only taken when all of it is known.
    // Runs downwards: the single-code entry read at i >> length (below i) is not yet combined.
    void combineFollowingCodes() {
        for (uint32_t i = TABLE_SIZE; i-- > 0;) {
            uint32_t e = entry[i];
            if (e & SPECIAL) continue;
            uint32_t length = lengthOf(e), bytes = e & 0xFF, count = 1;
            while (count < 3) {
                uint32_t next = entry[i >> length];
                if ((next & SPECIAL) || length + lengthOf(next) > TABLE_BITS) break;
                bytes |= (next & 0xFF) << (8 * count);
                length += lengthOf(next);
                ++count;
            }
            entry[i] = byteEntry(bytes, length, count);
        }
    }
};

// Bit reader over the code stream; at least 56 bits are buffered after refill(). Whole 8-byte
// loads while they stay inside the block, then byte by byte, with zeros past the end.
struct BitReader {
    const uint8_t* in;
    const uint8_t* end;
    uint64_t buffer = 0;
    unsigned count = 0;

    void refill() {
        if (end - in >= 8) {
            uint64_t word;
            std::memcpy(&word, in, 8);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            buffer |= word << count;
            in += (63 - count) >> 3;
            count |= 56;
        } else {
            while (count < 56) {
                uint64_t b = in < end ? *in++ : 0;
                buffer |= b << count;
                count += 8;
            }
        }
    }
    void consume(unsigned bits) {
        buffer >>= bits;
        count -= bits;
    }
    unsigned takeBit() {
        if (count == 0) refill();
        unsigned bit = unsigned(buffer & 1);
        consume(1);
        return bit;
    }
};

void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

bool buildTree(const uint8_t* block, size_t blockSize, HuffmanTree& tree) {
    if (blockSize < HuffmanDecoder::COUNTS_BYTES) return false;
    uint32_t counts[256];
    HuffmanTree::readCounts(block, counts);
    tree.build(counts);
    // With no byte counted, the end symbol alone is the root and has no code at all.
    return tree.leafCount > 1;
}

}  // namespace

int64_t HuffmanDecoder::decode(const uint8_t* block, size_t blockSize, uint8_t* out, size_t outSize) {
    HuffmanTree tree;
    if (!buildTree(block, blockSize, tree)) return -1;
    DecodeTable table;
    table.build(tree);

    BitReader bits{block + COUNTS_BYTES, block + blockSize};
    uint8_t* o = out;
    uint8_t* const oEnd = out + outSize;
    for (;;) {
        bits.refill();
        uint32_t e;
        if (oEnd - o >= 13) {
            // Four lookups use at most 48 of the 56 buffered bits and produce at most 4 x 3 bytes;
            // each writes one 4-byte store, the last reaching 13 bytes ahead.
            for (int step = 0; step < 4; ++step) {
                e = table.entry[bits.buffer & TABLE_MASK];
                if (e & SPECIAL) goto special;
                store32(o, e);
                o += countOf(e);
                bits.consume(lengthOf(e));
            }
            continue;
        }
        e = table.entry[bits.buffer & TABLE_MASK];
        if (!(e & SPECIAL)) {
            uint32_t n = countOf(e);
            if (size_t(oEnd - o) < n) return -1;
            for (uint32_t k = 0; k < n; ++k) *o++ = uint8_t(e >> (8 * k));
            bits.consume(lengthOf(e));
            continue;
        }
    special:
        if (e & END_CODE) return o - out;
        {
            bits.consume(TABLE_BITS);
            int node = int(e & 0xFFFF);
            while (tree.nodes[node].symbol < 0) node = tree.nodes[node].child[bits.takeBit()];
            int symbol = tree.nodes[node].symbol;
            if (symbol == HuffmanTree::END_SYMBOL) return o - out;
            if (o == oEnd) return -1;
            *o++ = uint8_t(symbol);
        }
    }
}

int64_t HuffmanDecoder::decodeBitByBit(const uint8_t* block, size_t blockSize, uint8_t* out, size_t outSize) {
    HuffmanTree tree;
    if (!buildTree(block, blockSize, tree)) return -1;
    BitReader bits{block + COUNTS_BYTES, block + blockSize};
    size_t produced = 0;
    int node = tree.root;
    for (;;) {
        node = tree.nodes[node].child[bits.takeBit()];
        int symbol = tree.nodes[node].symbol;
        if (symbol < 0) continue;
        if (symbol == HuffmanTree::END_SYMBOL) return int64_t(produced);
        if (produced == outSize) return -1;
        out[produced++] = uint8_t(symbol);
        node = tree.root;
    }
}
