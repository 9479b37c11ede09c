/*
 * Hands out zero-filled records by moving a fill mark through the newest block of a chain, and
 * frees them only all at once. Released blocks of the standard size go to a spare list shared by
 * all arenas, from which allocate refills before it asks the allocator. The used count of a spare
 * must survive until takeSpare has cleared that many bytes.
 */
#include "article/RecordArena.h"

#include <cstring>

#include "base/debug.h"

namespace {
constexpr size_t BLOCK_BYTES = 64 * 1024;
constexpr size_t HEADER_BYTES = 32;  // keeps the records 16-byte aligned
// Rounds up to a multiple of 16: 20 becomes 32, and 32 stays 32.
size_t roundUp(size_t n) { return (n + 15) & ~size_t(15); }
}  // namespace

RecordArena::Block* RecordArena::spares = nullptr;
size_t RecordArena::spareBytes = 0;

void* RecordArena::allocate(size_t bytes) {
    bytes = roundUp(bytes);
    if (!head || head->used + bytes > head->size) {
        size_t size = bytes > BLOCK_BYTES - HEADER_BYTES ? bytes : BLOCK_BYTES - HEADER_BYTES;
        // Spares all have the standard size, so a record above 65504 bytes gets a new block of its
        // own.
        Block* block = size == BLOCK_BYTES - HEADER_BYTES ? takeSpare() : nullptr;
        if (!block) {
            block = static_cast<Block*>(KW_MALLOC(static_cast<int>(size + HEADER_BYTES)));
            block->size = size;
        }
        block->used = 0;
        block->next = head;
        head = block;
    }
    void* record = reinterpret_cast<char*>(head) + HEADER_BYTES + head->used;
    head->used += bytes;
    return record;
}

RecordArena::Block* RecordArena::takeSpare() {
    Block* b = spares;
    if (!b) return nullptr;
    spares = b->next;
    spareBytes -= b->size + HEADER_BYTES;
    // Bytes past used were never handed out and are still zero.
    std::memset(reinterpret_cast<char*>(b) + HEADER_BYTES, 0, b->used);  // records start zero-filled
    return b;
}

void RecordArena::release() {
    while (Block* b = head) {
        head = b->next;
        if (b->size == BLOCK_BYTES - HEADER_BYTES && spareBytes + BLOCK_BYTES <= MAX_SPARE_BYTES) {
            b->next = spares;
            spares = b;
            spareBytes += BLOCK_BYTES;
        } else {
            KW_FREE(b);
        }
    }
}

size_t RecordArena::bytesInUse() const {
    size_t bytes = 0;
    for (const Block* b = head; b; b = b->next) bytes += b->used;
    return bytes;
}

void RecordArena::releaseSpares() {
    while (Block* b = spares) {
        spares = b->next;
        KW_FREE(b);
    }
    // Must drop to zero with the list, or release would count freed blocks against
    // MAX_SPARE_BYTES.
    spareBytes = 0;
}
