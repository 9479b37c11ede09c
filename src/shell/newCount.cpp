// Replaces every global form of operator new and delete. A failed allocation returns null
// (the build checks new-expressions for null) after the count was raised all the same.
#include "shell/newCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The music back-end's decoding thread may allocate too, so the count is atomic.
std::atomic<int> gLiveNew{0};

void* countedAlloc(std::size_t size) {
    gLiveNew.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for size 0, which would look like a failed allocation, so at least
    // one byte is requested.
    return std::malloc(size ? size : 1);
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    gLiveNew.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    std::size_t a = static_cast<std::size_t>(align);
    // posix_memalign needs an alignment that is a multiple of the pointer size: with 8-byte
    // pointers, a request for 4 becomes 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    if (posix_memalign(&p, a, size ? size : 1) != 0) return nullptr;
    return p;
}

void countedFree(void* block) noexcept {
    // Deleting null is legal and frees no block, so it must not lower the count.
    if (!block) return;
    // free accepts blocks from both malloc and posix_memalign, so one function serves the plain
    // and the aligned deletes.
    std::free(block);
    gLiveNew.fetch_sub(1, std::memory_order_relaxed);
}
}  // namespace

// Relaxed order is enough for a bare counter, but the value is a snapshot: another thread may
// change it at once, and it gives no ordering for other memory.
int liveNewCount() { return gLiveNew.load(std::memory_order_relaxed); }

// The allocating and freeing forms must stay replaced together: a block from countedAlloc has to
// end in countedFree, or the count drifts and the block could reach a different allocator.
void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAlignedAlloc(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAlignedAlloc(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, a);
}

void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
// The size is ignored, as free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
// A new-expression calls the nothrow forms of delete itself when a constructor throws after a
// nothrow allocation; without them here, that block would not be taken off the count by this code.
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
// The alignment is not needed to free the block, so the aligned forms take the same path as the
// plain ones.
void operator delete(void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
