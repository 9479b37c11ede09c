/*
 * Carves records off the newest block by advancing its used count, and puts a new block in front
 * when a request does not fit. Blocks of the standard size go from release to a spare list shared
 * by all arenas, where allocate looks before asking the allocator.
 */
#include "article/RecordArena.h"

#include <cstring>

#include "base/debug.h"

namespace {
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kHeader = 32;  // keeps the records 16-byte aligned
size_t roundUp(size_t n) { return (n + 15) & ~size_t(15); }
}  // namespace

RecordArena::Block* RecordArena::spares = nullptr;
size_t RecordArena::spareBytes = 0;

void* RecordArena::allocate(size_t bytes) {
    bytes = roundUp(bytes);
    if (!head || head->used + bytes > head->size) {
        // A standard block holds 65504 bytes; a larger request, say 100000, gets a block of
        // exactly its rounded size, which is never kept as a spare.
        size_t size = bytes > kBlockBytes - kHeader ? bytes : kBlockBytes - kHeader;
        Block* block = size == kBlockBytes - kHeader ? takeSpare() : nullptr;
        if (!block) {
            block = static_cast<Block*>(KW_MALLOC(static_cast<int>(size + kHeader)));
            block->size = size;
        }
        block->used = 0;
        block->next = head;
        head = block;
    }
    void* record = reinterpret_cast<char*>(head) + kHeader + head->used;
    head->used += bytes;
    return record;
}

RecordArena::Block* RecordArena::takeSpare() {
    Block* b = spares;
    if (!b) return nullptr;
    spares = b->next;
    spareBytes -= b->size + kHeader;
    // Only the bytes used last time can be dirty, so allocate must reset used after this call, not
    // before.
    std::memset(reinterpret_cast<char*>(b) + kHeader, 0, b->used);  // records start zero-filled
    return b;
}

void RecordArena::release() {
    while (Block* b = head) {
        head = b->next;
        // The limit of 16 MiB allows at most 256 spare blocks.
        if (b->size == kBlockBytes - kHeader && spareBytes + kBlockBytes <= MAX_SPARE_BYTES) {
            b->next = spares;
            spares = b;
            spareBytes += kBlockBytes;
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
    spareBytes = 0;
}
