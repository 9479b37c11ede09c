// The pool's cache of built TrueType glyph sets: a copy from the cache is the set a fresh build
// gives, owned by whoever asked; the cache drops its least recently used sets and is freed with
// the pool.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/debug.h"
#include "font/FontPool.h"
#include "font/GlyphSetCache.h"
#include "font_support.h"

namespace {

// The numbers go to makeGlyphSet in this order, and the initialisers below count on it too.
struct Request {
    const char* face;
    int w, h, bold, italic, underline;
};

// Every part of the key changed once against the first request.
const Request REQUESTS[] = {
    {SANS, 12, 12, 0, 0, 0},  {SANS, 12, 12, 1, 0, 0},
    {SANS, 12, 12, 0, 1, 0},  {SANS, 12, 12, 0, 0, 1},
    {SANS, 14, 12, 0, 0, 0},  {SANS, 12, 14, 0, 0, 0},
    {SERIF, 12, 12, 0, 0, 0}, {"DATA/fonts/LiberationSans-Regular.ttf:MSK:1E00", 12, 12, 0, 0, 0},
};

std::string describe(const Request& r) {
    return std::string(r.face) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) + " b" + std::to_string(r.bold) +
           " i" + std::to_string(r.italic) + " u" + std::to_string(r.underline);
}

// Same fields, tables and strip bytes; each with strips of its own.
void expectSameSet(const GlyphSet& a, const GlyphSet& b) {
    EXPECT_EQ(a.isBitmap, b.isBitmap);
    EXPECT_EQ(a.stripPitch, b.stripPitch);
    EXPECT_EQ(a.stripHeight, b.stripHeight);
    EXPECT_EQ(a.pointWidth, b.pointWidth);
    EXPECT_EQ(a.pointHeight, b.pointHeight);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_TRUE(std::equal(a.advance, a.advance + 256, b.advance));
    EXPECT_TRUE(std::equal(a.offset, a.offset + 256, b.offset));
    EXPECT_TRUE(std::equal(a.glyphWidth, a.glyphWidth + 256, b.glyphWidth));
    EXPECT_TRUE(std::equal(a.bottom, a.bottom + 256, b.bottom));
    // The checks above only report, so one run shows all differences in fields and tables. This
    // one ends the comparison, because the strips are read further down.
    ASSERT_TRUE(a.bits && b.bits && a.halfBits && b.halfBits);
    // Equal pointers would mean one block with two owners: freeing one set would take the strips
    // from the other.
    EXPECT_NE(a.bits, b.bits);
    EXPECT_NE(a.halfBits, b.halfBits);
    EXPECT_TRUE(a.ink && b.ink);
    EXPECT_NE(a.ink, b.ink);
    // With different sizes the byte comparison would read past the end of the smaller strip; the
    // mismatch is already reported above.
    if (a.stripPitch != b.stripPitch || a.stripHeight != b.stripHeight) return;
    size_t bytes = (size_t)a.stripPitch * a.stripHeight;
    EXPECT_EQ(std::memcmp(a.bits, b.bits, bytes), 0);
    EXPECT_EQ(std::memcmp(a.halfBits, b.halfBits, bytes), 0);
}

class CachedGlyphSets : public FontFolder {
protected:
    void SetUp() override {
        // The base class puts the faces into the folder, and newPool adds them from there, so it
        // has to run first.
        FontFolder::SetUp();
        pool = newPool();
    }
    void TearDown() override { pool.reset(); }
    static std::unique_ptr<FontPool> newPool() {
        std::unique_ptr<FontPool> p = orFatal(FontPool::open());
        EXPECT_TRUE(p->addFont(SANS).ok());
        EXPECT_TRUE(p->addFont(SERIF).ok());
        return p;
    }
    static GlyphSet* make(FontPool& p, const Request& r) {
        GlyphSet* s = orFatal(p.makeGlyphSet(r.face, r.w, r.h, r.bold, r.italic, r.underline));
        EXPECT_NE(s, nullptr) << describe(r);
        // Callers dereference the result at once, and ASSERT cannot be used in a function that
        // returns a value, so a null set stops the whole program.
        if (!s) std::abort();
        return s;
    }
    // The set a pool that has never built anything gives.
    static GlyphSet* fresh(const Request& r) { return make(*newPool(), r); }
    // The picture of a line of text drawn with the set.
    std::vector<uint32_t> drawn(const GlyphSet* set) {
        Canvas canvas(200, 40);
        // The last two codes are above 127, so the upper half of the tables is used as well.
        pool->drawText("Quillwort gyp \xb1\xe6", 4, 28, 0xffffff, set, canvas.pix, 0, 1);
        // The pixels are copied out because the canvas frees its own when this function returns.
        return std::vector<uint32_t>(canvas.pix.pixels, canvas.pix.pixels + 200 * 40);
    }
    std::unique_ptr<FontPool> pool;
};

TEST_F(CachedGlyphSets, CopiesFromTheCacheEqualFreshBuildsForEveryPartOfTheKey) {
    // Each request is new to the pool, so it builds a set and leaves one in the cache while the
    // caller's own is freed at once. If a field were left out of the key, two requests would share
    // an entry and the count would stay below eight.
    for (const Request& r : REQUESTS) FontPool::freeGlyphSet(make(*pool, r));
    EXPECT_EQ(pool->glyphCache.count(), (int)std::size(REQUESTS));
    for (const Request& r : REQUESTS) {
        SCOPED_TRACE(describe(r));
        // The pool behind the reference is destroyed before fresh returns, so a set has to stay
        // usable without the pool that made it.
        GlyphSet* reference = fresh(r);
        GlyphSet* first = make(*pool, r);
        GlyphSet* second = make(*pool, r);
        expectSameSet(*first, *reference);
        expectSameSet(*second, *reference);  // two live copies share nothing either
        EXPECT_EQ(drawn(second), drawn(reference));
        FontPool::freeGlyphSet(first);
        FontPool::freeGlyphSet(second);
        FontPool::freeGlyphSet(reference);
    }
    // The repeated requests were served under the keys already there: the count has not moved.
    EXPECT_EQ(pool->glyphCache.count(), (int)std::size(REQUESTS));
}

TEST_F(CachedGlyphSets, FreeingACopyLeavesTheCacheIntactAndTheLogUnchanged) {
    const Request r = REQUESTS[1];
    GlyphSet* built = make(*pool, r);
    std::vector<uint32_t> picture = drawn(built);
    // The figure covers both strips, solid and half-tone, and is worked out before the set is
    // freed.
    std::string wasted =
        "WASTED: " + std::to_string(2 * built->stripPitch * built->stripHeight) + " memory for antialiased glyphs.";
    FontPool::freeGlyphSet(built);
    GlyphSet* copy = make(*pool, r);
    EXPECT_EQ(drawn(copy), picture);
    GlyphSet* reference = fresh(r);
    expectSameSet(*copy, *reference);
    FontPool::freeGlyphSet(copy);
    FontPool::freeGlyphSet(reference);
    std::vector<std::string> log = logMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), wasted), 3) << "built, copied, built again";
}

TEST_F(CachedGlyphSets, DestroyingThePoolFreesEveryKeptSet) {
    // The fixture's own pool exists already and lives on, so its blocks are in both counts.
    int before = debugLiveBlocks();
    {
        std::unique_ptr<FontPool> other = newPool();
        for (int i = 0; i < 3; ++i) FontPool::freeGlyphSet(make(*other, REQUESTS[i]));
        EXPECT_EQ(other->glyphCache.count(), 3);
        // Only a lower bound, since the pool may hold blocks of its own besides the three sets.
        EXPECT_GE(debugLiveBlocks(), before + 3 * 3);  // record and two strips each
    }
    EXPECT_EQ(debugLiveBlocks(), before);
}

TEST(GlyphSetCache, DropsTheLeastRecentlyUsedSetsToStayWithinItsLimits) {
    HandGlyphs glyphs(16, 64);
    glyphs.add('A', {"##", "#+"}, 3);
    const GlyphSet& set = glyphs.set;
    // The cost of one kept set: the record and two strips of 64 x 16 + 8 = 1032 bytes each.
    const int64_t one = (int64_t)sizeof(GlyphSet) + 2 * (64 * 16 + 8);
    // The keys differ in the width alone, so the same glyphs can be kept under several of them.
    auto key = [](int width) { return GlyphSetKey{nullptr, {0, 1, 2, 3, 4}, width, 12, 0, 0, 0}; };
    // Taken after the hand-made glyphs were allocated, since these outlive the inner block. Both
    // caches, the large set and every copy must be gone by the second count.
    int before = debugLiveBlocks();
    {
        GlyphSetCache bySets(3, 1 << 20);
        for (int w : {1, 2, 3}) bySets.keep(key(w), set);
        FontPool::freeGlyphSet(bySets.copyOf(key(1)));  // 1 is now the most recently used
        // From the oldest use the order is now 2, 3, 1, so the fourth set pushes out 2, although 1
        // was kept first.
        bySets.keep(key(4), set);
        EXPECT_EQ(bySets.count(), 3);
        EXPECT_TRUE(bySets.holds(key(1)));
        EXPECT_FALSE(bySets.holds(key(2)));
        EXPECT_TRUE(bySets.holds(key(3)) && bySets.holds(key(4)));
        EXPECT_EQ(bySets.copyOf(key(2)), nullptr);

        // Room for two and a half sets: the third would bring the total to 3 x one, so the oldest
        // goes and 2 x one remain.
        GlyphSetCache byBytes(10, one * 5 / 2);
        for (int w : {1, 2, 3}) byBytes.keep(key(w), set);
        EXPECT_EQ(byBytes.count(), 2);
        EXPECT_EQ(byBytes.bytes(), 2 * one);
        EXPECT_TRUE(byBytes.holds(key(2)) && byBytes.holds(key(3)));

        HandGlyphs large(256, 64);  // larger than the whole budget: not kept, nothing dropped
        // Its strips alone take 2 x (64 x 256 + 8) = 32784 bytes.
        byBytes.keep(key(9), large.set);
        EXPECT_FALSE(byBytes.holds(key(9)));
        EXPECT_EQ(byBytes.count(), 2);

        // A copy belongs to the caller and is not counted by the cache, so it is freed here before
        // the final block count.
        GlyphSet* copy = bySets.copyOf(key(4));
        EXPECT_EQ(copy->glyphWidth['A'], 2);
        EXPECT_EQ(std::memcmp(copy->bits, set.bits, 64 * 16 + 8), 0);
        EXPECT_EQ(std::memcmp(copy->halfBits, set.halfBits, 64 * 16 + 8), 0);
        FontPool::freeGlyphSet(copy);
    }
    EXPECT_EQ(debugLiveBlocks(), before);
}

}  // namespace
