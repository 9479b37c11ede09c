// The article's lines and runs are many small records that live exactly as long as the article:
// they are carved out of large zero-filled blocks of the debug allocator and all freed together.
// Freed blocks (up to MAX_SPARE_BYTES) are kept for the next article: the reader opens one article
// after another, and a long article would otherwise hand megabytes back to the system only to have
// every page of them faulted in and zeroed again for the next one.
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
    // Frees every block (keeping some as spares for the next arena).
    void release();
    // The bytes handed out since the last release, alignment included.
    size_t bytesInUse() const;
    // Frees the kept spares: at shut-down, before the final allocation report.
    static void releaseSpares();
    static constexpr size_t MAX_SPARE_BYTES = 16 << 20;

private:
    struct Block {
        Block* next;
        size_t used;
        size_t size;
    };
    static Block* takeSpare();

    Block* head = nullptr;
    static Block* spares;  // shared by every arena, one article at a time
    static size_t spareBytes;
};
