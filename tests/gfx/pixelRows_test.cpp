// The vector row kernels against the per-pixel rules, on both instruction sets.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/pixelRows.h"
#include "pictureFixtures.h"

namespace {

// Runs the row code and plain scalar rules over the same generated pixels and demands identical
// results. The suite's bool goes to the kernel switch before a test, and TearDown puts it back to
// true so that later tests don't inherit the narrow setting. Blending is reached through blit and
// clearRect, while the keyed and 16-bit rows are called directly.
class RowKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { allowWideVectorKernels(GetParam()); }
    void TearDown() override { allowWideVectorKernels(true); }
};

std::vector<uint32_t> randomPixels(uint32_t seed, int n, bool withKeys) {
    FixtureRandom r(seed);
    std::vector<uint32_t> v(n);
    // With withKeys, one draw decides whether the pixel is 0 (about one in three) and a second
    // supplies its value.
    for (uint32_t& p : v) p = withKeys && r.next() % 3 == 0 ? 0 : r.next();
    return v;
}

// The two products are truncated separately, before the sum, so 255 over 255 at alpha 0.5 gives
// 127 + 127 = 254. Rounding the sum once would not match. The top byte stays 0.
uint32_t blendByDefinition(uint32_t d, uint32_t s, float alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int dc = (d >> shift) & 0xff, sc = (s >> shift) & 0xff;
        out |= uint32_t(int(float(dc) * (1.0f - alpha)) + int(alpha * float(sc))) << shift;
    }
    return out;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(InstructionSets, RowKernels, ::testing::Values(false, true));

TEST_P(RowKernels, BlendEqualsTheTablesForEveryAlpha) {
    const int n = 37;  // vector bodies and scalar tails
    std::vector<uint32_t> src = randomPixels(1, n, false);
    // Alpha runs from 0.001 to 0.995, leaving out 0 and 1.
    for (int step = 1; step < 1000; step += 7) {
        float alpha = float(step) / 1000.0f;
        std::vector<uint32_t> dst = randomPixels(uint32_t(step), n, false), want(n);
        for (int i = 0; i < n; ++i) want[i] = blendByDefinition(dst[i], src[i], alpha);
        Pix s{nullptr, src.data(), n, 1}, d{nullptr, dst.data(), n, 1};
        blit(s, 0, 0, d, BLIT_BLEND, alpha);
        ASSERT_EQ(dst, want) << "alpha " << alpha;
        std::vector<uint32_t> cleared = randomPixels(uint32_t(step) + 5, n, false);
        for (int i = 0; i < n; ++i) want[i] = blendByDefinition(cleared[i], 0x00336699, alpha);
        Pix c{nullptr, cleared.data(), n, 1};
        clearRect(0x00336699, 0, 0, n, 1, c, CLEAR_BLEND, alpha);
        ASSERT_EQ(cleared, want) << "clear, alpha " << alpha;
    }
}

TEST_P(RowKernels, KeyedAndSixteenBitRowsEqualThePixelRules) {
    for (int n : {0, 1, 7, 8, 9, 16, 17, 33}) {
        std::vector<uint32_t> src = randomPixels(uint32_t(n) + 3, n, true), dst = randomPixels(9, n, false);
        std::vector<uint32_t> want = dst;
        for (int i = 0; i < n; ++i)
            if (src[i]) want[i] = src[i];
        keyedRow(dst.data(), src.data(), n);
        ASSERT_EQ(dst, want) << n;
        // The extra element at index n keeps 0xeeee, which shows whether a conversion ran past its
        // row.
        std::vector<uint16_t> out(n + 1, 0xeeee), out555(n + 1, 0xeeee);
        convertRow565(src.data(), out.data(), n);
        convertRow555(src.data(), out555.data(), n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(out[i], toRgb565(src[i])) << n << " " << i;
            ASSERT_EQ(out555[i], toRgb555(src[i])) << n << " " << i;
        }
        ASSERT_EQ(out[n], 0xeeee);
    }
}
