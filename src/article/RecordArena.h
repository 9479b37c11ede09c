// The article's lines and runs are many small records that live exactly as long as the article:
// they are carved out of large zero-filled blocks of the debug allocator and all freed together.
#pragma once
#include <cstddef>

class RecordArena {
public:
    RecordArena() = default;
    ~RecordArena() { release(); }
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    // A zero-filled record of `bytes`, aligned to 16 bytes.
    void* allocate(size_t bytes);
    // Frees every block.
    void release();

private:
    struct Block {
        Block* next;
        size_t used;
        size_t size;
    };
    Block* head = nullptr;
};
