#include "resfs/HuffmanTree.h"

void HuffmanTree::readCounts(const uint8_t* block, uint32_t counts[256]) {
    for (int b = 0; b < 256; ++b) {
        const uint8_t* p = block + 4 * b;
        counts[b] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
}

int HuffmanTree::addNode(int32_t weight, int symbol) {
    int i = nodeCount++;
    nodes[i] = HuffmanNode{weight, int16_t(symbol), int16_t(i), {-1, -1}, -1};
    active[i] = true;
    return i;
}

// Among the active nodes of least weight the one with the highest index wins (the scan keeps
// replacing its choice on equal weight).
int HuffmanTree::takeLightestActive() {
    int32_t best = 0x7FFFFFFF;
    int choice = -1;
    for (int i = 0; i < nodeCount; ++i) {
        if (active[i] && nodes[i].weight <= best) {
            choice = i;
            best = nodes[i].weight;
        }
    }
    active[choice] = false;
    return choice;
}

void HuffmanTree::build(const uint32_t counts[256]) {
    nodeCount = 0;
    for (int s = 0; s < SYMBOLS; ++s) {
        uint32_t count = s == END_SYMBOL ? 1 : counts[s];
        leafOf[s] = count != 0 ? int16_t(addNode(int32_t(count), s)) : int16_t(-1);
    }
    leafCount = nodeCount;
    for (int join = 1; join < leafCount; ++join) {
        int a = takeLightestActive();
        int b = takeLightestActive();
        // Hand-made counts may overflow the sum; it wraps as a 32-bit number would.
        int32_t sum = int32_t(uint32_t(nodes[a].weight) + uint32_t(nodes[b].weight));
        int inner = addNode(sum, -1);
        nodes[inner].child[0] = int16_t(a);
        nodes[inner].child[1] = int16_t(b);
        nodes[a].parent = nodes[b].parent = int16_t(inner);
    }
    root = nodeCount - 1;
}
