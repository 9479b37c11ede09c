#include <gtest/gtest.h>

#include <cstring>

#include "ArchiveFixture.h"
#include "resfs/HuffmanDecoder.h"

namespace {

// Bytes whose counts follow the Fibonacci numbers: the tree becomes a 21-level ladder, so the
// rare bytes have codes longer than the decoder's lookup table.
std::string fibonacciSkewed() {
    std::string s;
    uint32_t a = 1, b = 1;
    for (int v = 0; v < 21; ++v) {
        s += std::string(a, char('A' + v));
        uint32_t next = a + b;
        a = b;
        b = next;
    }
    // Interleave so that long and short codes meet at every position of the bit buffer.
    std::string mixed(s.size(), '\0');
    for (size_t i = 0, j = 0; i < s.size(); ++i, j = (j + 7919) % s.size()) mixed[j] = s[i];
    return mixed;
}

struct Decoded {
    int64_t result;
    std::string bytes;
    bool guardIntact;
};

using DecodeFn = int64_t (*)(const uint8_t*, size_t, uint8_t*, size_t);

// Decodes into a buffer of `outSize` bytes followed by a guard that must stay untouched.
Decoded decodeInto(DecodeFn decode, const std::string& block, size_t outSize) {
    std::vector<uint8_t> out(outSize + 32, 0xA5);
    int64_t result = decode(bytesOf(block), block.size(), out.data(), outSize);
    bool guard = true;
    for (size_t i = outSize; i < out.size(); ++i) guard = guard && out[i] == 0xA5;
    size_t produced = result > 0 ? size_t(result) : 0;
    return Decoded{result, std::string(out.begin(), out.begin() + long(std::min(produced, outSize))), guard};
}

}  // namespace

TEST(HuffmanCodes, WorkedExamplesGiveTheDocumentedStreams) {
    struct Case {
        std::string file;
        std::string stream;
    } cases[] = {{"abc", "\x72"}, {"aaaa", "\x0F"}};
    for (const Case& c : cases) {
        std::string block = packedBlock(c.file);
        ASSERT_EQ(block.size(), 1024 + c.stream.size()) << c.file;
        EXPECT_EQ(block.substr(1024), c.stream) << c.file;
        EXPECT_EQ(block.substr(4 * 'a', 4), std::string(c.file == "abc" ? "\1\0\0\0" : "\4\0\0\0", 4));
        Decoded d = decodeInto(HuffmanDecoder::decode, block, c.file.size());
        EXPECT_EQ(d.result, int64_t(c.file.size()));
        EXPECT_EQ(d.bytes, c.file);
    }
}

TEST(HuffmanCodes, RoundTripsExactlyAndNeverWritesPastTheOutput) {
    std::string all256;
    for (int i = 0; i < 256 * 3; ++i) all256 += char(i);
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"one byte", "x"},
        {"one repeated byte", std::string(10000, 'q')},
        {"all 256 values", all256},
        {"random", randomBytes(100000, 7)},
        {"text", textBytes(200001)},
        {"codes longer than the lookup table", fibonacciSkewed()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string block = packedBlock(c.file);
        for (DecodeFn fn : {HuffmanDecoder::decode, HuffmanDecoder::decodeBitByBit}) {
            Decoded exact = decodeInto(fn, block, c.file.size());
            EXPECT_EQ(exact.result, int64_t(c.file.size()));
            EXPECT_TRUE(exact.bytes == c.file);
            EXPECT_TRUE(exact.guardIntact);
            // One byte short: the stream would overrun the output, which is an error.
            Decoded shortOut = decodeInto(fn, block, c.file.size() - 1);
            EXPECT_EQ(shortOut.result, -1);
            EXPECT_TRUE(shortOut.guardIntact);
            // Room to spare: the end code stops decoding at the file's length.
            EXPECT_EQ(decodeInto(fn, block, c.file.size() + 5).result, int64_t(c.file.size()));
        }
    }
}

TEST(HuffmanCodes, BrokenBlocksAreRejected) {
    std::string good = packedBlock("hello, world");
    std::string allZero(1024 + 4, '\0');
    EXPECT_EQ(decodeInto(HuffmanDecoder::decode, good.substr(0, 1023), 100).result, -1) << "no whole count table";
    EXPECT_EQ(decodeInto(HuffmanDecoder::decode, allZero, 0).result, -1) << "only the end symbol, without a code";
    EXPECT_EQ(decodeInto(HuffmanDecoder::decode, allZero, 100).result, -1);
}

// A stream cut short reads zero bits past its end: decoding then reaches the end code or
// overruns, and the fast decoder must agree with the plain tree walk in every case.
TEST(HuffmanCodes, FastDecoderMatchesTheTreeWalkOnArbitraryStreams) {
    std::vector<std::string> blocks;
    std::string text = packedBlock(textBytes(5000));
    for (size_t cut : {size_t(1024), size_t(1025), size_t(1100), text.size() - 1}) blocks.push_back(text.substr(0, cut));
    std::string deep = packedBlock(fibonacciSkewed());
    blocks.push_back(deep.substr(0, deep.size() / 2));
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::string counts(1024, '\0');
        std::string r = randomBytes(64 + seed, seed);
        int used = 1 + int(seed % 40);
        for (int k = 0; k < used; ++k) {
            int symbol = uint8_t(r[size_t(k)]);
            uint32_t count = seed % 3 == 0 ? 0x7FFFFFF0u + uint32_t(k)  // sums wrap as 32-bit numbers
                                           : 1u << (uint8_t(r[size_t(k) + 1]) % 24);
            std::memcpy(&counts[size_t(4 * symbol)], &count, 4);
        }
        blocks.push_back(counts + randomBytes(seed % 70, seed * 31));
    }
    for (const std::string& block : blocks) {
        for (size_t outSize : {size_t(0), size_t(3), size_t(40), size_t(700)}) {
            Decoded fast = decodeInto(HuffmanDecoder::decode, block, outSize);
            Decoded walk = decodeInto(HuffmanDecoder::decodeBitByBit, block, outSize);
            ASSERT_EQ(fast.result, walk.result) << "block of " << block.size() << " bytes, output " << outSize;
            if (fast.result >= 0) {
                ASSERT_EQ(fast.bytes, walk.bytes);
            }
            ASSERT_TRUE(fast.guardIntact);
        }
    }
}
