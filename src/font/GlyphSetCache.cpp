/*
 * Keeps built glyph sets in an array ordered from most to least recently used, within a limit on
 * sets and one on bytes. Lookups and repeated keeps move an entry to the front, and room is made
 * by dropping from the end. Sets are deep-copied on the way in and on the way out, so no caller
 * shares memory with the cache.
 */
#include "font/GlyphSetCache.h"

#include <algorithm>
#include <cstring>

#include "font/FontPool.h"
#include "font/glyphInk.h"
#include "base/debug.h"

namespace {
// Both strips have the same size: their rows plus the spare bytes drawing may read past the end.
int64_t stripBytes(const GlyphSet& set) { return (int64_t)set.stripPitch * set.stripHeight + 8; }

uint8_t* copyStrip(const uint8_t* strip, int64_t bytes) {
    if (!strip) return nullptr;
    auto* copy = (uint8_t*)KW_MALLOC((int)bytes);
    std::memcpy(copy, strip, (size_t)bytes);
    return copy;
}

// Two strips of pitch 300 and height 20 count 2 x 6008 = 12016 bytes, plus the record and the ink
// rows.
int64_t footprint(const GlyphSet& set) {
    int64_t strips = (set.bits ? 1 : 0) + (set.halfBits ? 1 : 0);
    return (int64_t)sizeof(GlyphSet) + strips * stripBytes(set) + glyphInkBytes(set);
}
}  // namespace

// Compared field by field because the padding after the five palette bytes has no defined content.
bool GlyphSetKey::operator==(const GlyphSetKey& o) const {
    return face == o.face && std::memcmp(palette, o.palette, sizeof palette) == 0 && pointWidth == o.pointWidth &&
           pointHeight == o.pointHeight && bold == o.bold && italic == o.italic && underline == o.underline;
}

GlyphSet* copyGlyphSet(const GlyphSet& set) {
    auto* copy = (GlyphSet*)KW_MALLOC(sizeof(GlyphSet));
    // This also copies the strip and ink pointers; the next steps replace them, as otherwise both
    // records would free the same memory.
    std::memcpy(copy, &set, sizeof(GlyphSet));
    copy->bits = copyStrip(set.bits, stripBytes(set));
    copy->halfBits = copyStrip(set.halfBits, stripBytes(set));
    copyGlyphInk(set, *copy);
    return copy;
}

GlyphSetCache::GlyphSetCache(int maxSets, int64_t maxBytes)
    : maxSets_(std::clamp(maxSets, 0, CAPACITY)), maxBytes_(maxBytes) {}

GlyphSetCache::~GlyphSetCache() { clear(); }

int GlyphSetCache::find(const GlyphSetKey& key) const {
    for (int i = 0; i < count_; ++i)
        if (entries_[i].key == key) return i;
    return -1;
}

bool GlyphSetCache::holds(const GlyphSetKey& key) const { return find(key) >= 0; }

void GlyphSetCache::moveToFront(int i) {
    Entry e = entries_[i];
    // The ranges overlap, hence memmove: entries 0 to i - 1 shift up by one over the saved entry.
    std::memmove(&entries_[1], &entries_[0], (size_t)i * sizeof(Entry));
    entries_[0] = e;
}

void GlyphSetCache::dropLast() {
    Entry& e = entries_[--count_];
    bytes_ -= e.bytes;
    FontPool::freeGlyphSet(e.set);
    e = {};
}

GlyphSet* GlyphSetCache::copyOf(const GlyphSetKey& key) {
    int i = find(key);
    if (i < 0) return nullptr;
    moveToFront(i);
    return copyGlyphSet(*entries_[0].set);
}

void GlyphSetCache::keep(const GlyphSetKey& key, const GlyphSet& set) {
    if (int i = find(key); i >= 0) {  // already kept: the same key always builds the same set
        moveToFront(i);
        return;
    }
    const int64_t size = footprint(set);
    // Tested before making room, so a set that can't fit does not empty the cache for nothing.
    if (maxSets_ < 1 || size > maxBytes_) return;
    while (count_ > 0 && (count_ >= maxSets_ || bytes_ + size > maxBytes_)) dropLast();
    // The loop has left count_ below maxSets_, which is at most 64, so the shift stays inside the
    // array.
    std::memmove(&entries_[1], &entries_[0], (size_t)count_ * sizeof(Entry));
    entries_[0] = {key, copyGlyphSet(set), size};
    count_ += 1;
    bytes_ += size;
}

// bytes_ returns to 0 along with count_, so the cache can be filled again afterwards.
void GlyphSetCache::clear() {
    while (count_ > 0) dropLast();
}
