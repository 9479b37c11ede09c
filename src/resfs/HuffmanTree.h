// The code tree of a packed archive entry. The packer and the reader must build exactly the same
// tree from the same 256 byte counts, so the construction follows one fixed rule: repeatedly join
// the two lightest active nodes, preferring the most recently created node among equal weights.
#pragma once
#include <cstdint>

struct HuffmanNode {
    int32_t weight;
    int16_t symbol;    // 0..255 a byte, 256 the end symbol, -1 an inner node
    int16_t index;     // place in the table, in order of creation
    int16_t child[2];  // child for bit 0 and bit 1; -1 for a leaf
    int16_t parent;    // -1 for the root
};

struct HuffmanTree {
    static constexpr int SYMBOLS = 257;  // the byte values and the end symbol
    static constexpr int END_SYMBOL = 256;
    static constexpr int MAX_NODES = 2 * SYMBOLS - 1;

    HuffmanNode nodes[MAX_NODES];
    bool active[MAX_NODES];
    int nodeCount = 0;
    int leafCount = 0;
    int root = -1;
    // Leaf of each symbol, -1 when the symbol does not occur.
    int16_t leafOf[SYMBOLS];

    // Builds the tree from the byte counts; the end symbol always counts once.
    void build(const uint32_t counts[256]);
    // Reads the 256 little-endian counts at the start of a packed block (1024 bytes).
    static void readCounts(const uint8_t* block, uint32_t counts[256]);

private:
    int addNode(int32_t weight, int symbol);
    int takeLightestActive();
};
