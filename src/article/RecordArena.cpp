#include "article/RecordArena.h"

#include "shell/debug.h"

namespace {
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kHeader = 32;  // keeps the records 16-byte aligned
size_t roundUp(size_t n) { return (n + 15) & ~size_t(15); }
}  // namespace

void* RecordArena::allocate(size_t bytes) {
    bytes = roundUp(bytes);
    if (!head || head->used + bytes > head->size) {
        size_t size = bytes > kBlockBytes - kHeader ? bytes : kBlockBytes - kHeader;
        auto* block = static_cast<Block*>(KW_MALLOC(static_cast<int>(size + kHeader)));
        block->size = size;
        block->used = 0;
        block->next = head;
        head = block;
    }
    void* record = reinterpret_cast<char*>(head) + kHeader + head->used;
    head->used += bytes;
    return record;
}

void RecordArena::release() {
    while (Block* b = head) {
        head = b->next;
        KW_FREE(b);
    }
}
