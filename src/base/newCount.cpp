// Replaces every global form of operator new and delete. A failed allocation returns null
// (the build checks new-expressions for null) after the count was raised all the same.
//
// Each block carries a small tag in front of it: whether it was counted, and how far the block
// starts before the pointer handed out (which also covers the aligned forms).
#include "base/newCount.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// The music back-end's decoding thread may allocate too, so the count is atomic.
std::atomic<int> gLiveNew{0};
std::atomic<long> gTotalNew{0};
thread_local int gUncountedDepth = 0;

struct Tag {
    uint32_t counted;
    uint32_t offset;
};
constexpr std::size_t PLAIN_OFFSET = 16;  // keeps malloc's 16-byte alignment
static_assert(sizeof(Tag) <= PLAIN_OFFSET);

void* tagged(void* base, std::size_t offset, bool counted) {
    char* block = static_cast<char*>(base) + offset;
    Tag tag{counted ? 1u : 0u, uint32_t(offset)};
    __builtin_memcpy(block - sizeof(Tag), &tag, sizeof tag);
    return block;
}

bool countThisBlock() {
    bool counted = gUncountedDepth == 0;
    if (counted) {
        gLiveNew.fetch_add(1, std::memory_order_relaxed);
        gTotalNew.fetch_add(1, std::memory_order_relaxed);
    }
    return counted;
}

void* countedAlloc(std::size_t size) {
    bool counted = countThisBlock();
    if (size > SIZE_MAX - PLAIN_OFFSET) return nullptr;
    void* base = std::malloc(size + PLAIN_OFFSET);
    return base ? tagged(base, PLAIN_OFFSET, counted) : nullptr;
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    bool counted = countThisBlock();
    std::size_t a = static_cast<std::size_t>(align);
    if (a < PLAIN_OFFSET) a = PLAIN_OFFSET;
    if (size > SIZE_MAX - a) return nullptr;
    void* base = nullptr;
    if (posix_memalign(&base, a, size + a) != 0) return nullptr;
    return tagged(base, a, counted);
}

void countedFree(void* block) noexcept {
    if (!block) return;
    Tag tag;
    __builtin_memcpy(&tag, static_cast<char*>(block) - sizeof(Tag), sizeof tag);
    if (tag.counted) gLiveNew.fetch_sub(1, std::memory_order_relaxed);
    std::free(static_cast<char*>(block) - tag.offset);
}
}  // namespace

int liveNewCount() { return gLiveNew.load(std::memory_order_relaxed); }
long totalNewCount() { return gTotalNew.load(std::memory_order_relaxed); }

UncountedNews::UncountedNews() { ++gUncountedDepth; }
UncountedNews::~UncountedNews() { --gUncountedDepth; }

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
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
