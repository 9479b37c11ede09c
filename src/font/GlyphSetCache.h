// The TrueType glyph sets a font pool has built, kept so that a later request for the same face,
// coverage palette, size and style is answered with a copy instead of rendering all 256 glyphs
// again: the reader opens one article after another, and they use the same few styles. Whoever
// asks gets a copy of their own (record, strips and ink rows) and frees it with
// FontPool::freeGlyphSet as before; the kept sets belong to the cache alone. Bounded in number and in bytes: the least
// recently used set goes first. Bitmap-font sets are not kept.
#pragma once
#include <cstdint>

#include "font/GlyphSet.h"

class TtfFont;

// Everything a TrueType build depends on.
struct GlyphSetKey {
    const TtfFont* face;
    uint8_t palette[5];  // coverage level -> packing value
    int32_t pointWidth;
    int32_t pointHeight;
    int32_t bold;
    int32_t italic;
    int32_t underline;

    bool operator==(const GlyphSetKey& other) const;
};

// A copy of `set` with its own record, strips and ink rows, from the debug allocator.
GlyphSet* copyGlyphSet(const GlyphSet& set);

class GlyphSetCache {
public:
    static constexpr int DEFAULT_MAX_SETS = 32;
    static constexpr int64_t DEFAULT_MAX_BYTES = 24 << 20;

    explicit GlyphSetCache(int maxSets = DEFAULT_MAX_SETS, int64_t maxBytes = DEFAULT_MAX_BYTES);
    ~GlyphSetCache();  // frees every kept set
    GlyphSetCache(const GlyphSetCache&) = delete;
    GlyphSetCache& operator=(const GlyphSetCache&) = delete;

    // A fresh copy of the set kept under `key` (which becomes the most recently used), or null.
    GlyphSet* copyOf(const GlyphSetKey& key);
    // Keeps a copy of `set` under `key`, making room by dropping the least recently used sets; a set
    // larger than the whole budget is not kept. The caller keeps `set`.
    void keep(const GlyphSetKey& key, const GlyphSet& set);
    void clear();

    bool holds(const GlyphSetKey& key) const;
    int count() const { return count_; }
    int64_t bytes() const { return bytes_; }

private:
    struct Entry {
        GlyphSetKey key;
        GlyphSet* set;
        int64_t bytes;
    };
    static constexpr int CAPACITY = 64;  // the most sets any limit may ask for

    int find(const GlyphSetKey& key) const;
    void moveToFront(int i);
    void dropLast();

    Entry entries_[CAPACITY] = {};  // most recently used first
    int count_ = 0;
    int64_t bytes_ = 0;
    int maxSets_;
    int64_t maxBytes_;
};
