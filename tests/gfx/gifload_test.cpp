// The GIF decoder: against the reference encoder, hand-made code streams, and broken files.
#include <cstring>
#include <string>
#include <vector>

#include "base/debug.h"
#include "gfx/gifload.h"
#include "pictureFixtures.h"
#include "support/TestDir.h"

namespace {

using Codes = std::vector<std::pair<int, int>>;

class GifDecoding : public InTempDir {
protected:
    int decode(const std::string& bytes) {
        // Each call overwrites the same file, so g.gif holds the bytes decoded last.
        writeFile("g.gif", bytes);
        return loadGif("g.gif", &pix, palette);
    }
    std::vector<uint8_t> indices() const {
        // Rows follow one another without padding, so the first width x height bytes are the whole
        // picture.
        return std::vector<uint8_t>(pix.pixels, pix.pixels + size_t(pix.width) * pix.height);
    }
    // Also frees the picture when an ASSERT left the test early. Where the test freed it already,
    // this is a second call on the same record.
    void TearDown() override { freePix8(pix); }
    Pix8 pix;
    // Room for 256 colours of three bytes, the largest table a GIF can carry.
    uint8_t palette[768];
};

// m = 2: clear 4, end 5, first free slot 6, codes of 3 bits until slot 8 is reached.
GifCodes twoBitStream(Codes codes, int width, int height) {
    // Fields not set here keep their defaults, and callers may still change them before buildGif.
    GifCodes g;
    g.width = width;
    g.height = height;
    g.codes = std::move(codes);
    return g;
}

}  // namespace

TEST_F(GifDecoding, AgreesWithTheReferenceEncoder) {
    struct Case {
        int width, height, colours;
        bool noisy;
    };
    const Case cases[] = {
        {1, 1, 2, false},      {7, 5, 4, true},       {33, 17, 2, true},
        {64, 48, 16, true},    {300, 200, 256, true},  // fills the table: the encoder clears it again and again
        {640, 12, 256, false},                         // long runs: long strings at twelve-bit codes
    };
    for (const Case& c : cases) {
        // The seed comes from the case itself, so its pixels do not depend on the other cases.
        FixtureRandom random(uint32_t(c.width * 31 + c.colours));
        std::vector<uint8_t> want(size_t(c.width) * c.height);
        // Without noise an index repeats for 97 pixels before the next one: the 640 x 12 case has
        // 7680 pixels and so 80 runs, indices 0 to 79.
        for (size_t i = 0; i < want.size(); ++i) want[i] = uint8_t((c.noisy ? random.next() : i / 97) % c.colours);
        std::string file = encodeGifReference(c.width, c.height, c.colours, want);
        // Filled with a value other than zero, so that entries the decoder does not write would
        // show up in the check of the palette's tail.
        std::memset(palette, 0xaa, sizeof palette);
        ASSERT_EQ(decode(file), 1) << c.width << "x" << c.height;
        EXPECT_EQ(pix.width, c.width);
        EXPECT_EQ(pix.height, c.height);
        EXPECT_EQ(indices(), want) << c.width << "x" << c.height << " " << c.colours << " colours";
        // The colour table starts after the 6 bytes of signature and the 7 of the screen
        // descriptor.
        EXPECT_EQ(std::memcmp(palette, file.data() + 13, size_t(3) * c.colours), 0);
        for (int i = 3 * c.colours; i < 768; ++i) ASSERT_EQ(palette[i], 0) << i;
        freePix8(pix);
    }
}

TEST_F(GifDecoding, PaletteTakesTheTableSizeFromThePackedByte) {
    GifCodes g = twoBitStream({{4, 3}, {1, 3}, {5, 3}}, 1, 1);
    g.packed = 0x00;  // bits 0-2 = 0: two colours; the table flag is not looked at
    // Two colours of three bytes. None of the bytes is zero, so the plain literal is taken in
    // full.
    g.colourTable = "\x11\x22\x33\x44\x55\x66";
    std::memset(palette, 0xaa, sizeof palette);
    ASSERT_EQ(decode(buildGif(g)), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(palette), 6), "\x11\x22\x33\x44\x55\x66");
    for (int i = 6; i < 768; ++i) ASSERT_EQ(palette[i], 0);
    freePix8(pix);
    writeFile("g.gif", buildGif(g));
    EXPECT_EQ(loadGif("g.gif", &pix, nullptr), 1);  // no palette wanted
}

TEST_F(GifDecoding, MinimumCodeSizeMustBeTwoToNine) {
    struct Case {
        int minCodeSize, result;
    };
    for (Case c : {Case{1, 0}, Case{10, 0}, Case{0, 0}, Case{2, 1}, Case{8, 1}, Case{9, 1}}) {
        // The clear code is the first value above the pixel values, the end code the one after it,
        // and codes start one bit wider than the minimum: 2 gives clear 4 in 3 bits, 9 gives clear
        // 512 in 10 bits.
        int clear = 1 << c.minCodeSize, size = c.minCodeSize + 1;
        GifCodes g;
        g.width = 2;
        g.minCodeSize = c.minCodeSize;
        g.codes = {{clear, size}, {3, size}, {1, size}, {clear + 1, size}};
        EXPECT_EQ(decode(buildGif(g)), c.result) << "minimum code size " << c.minCodeSize;
        if (c.result) {
            EXPECT_EQ(indices(), (std::vector<uint8_t>{3, 1}));
        } else {
            EXPECT_TRUE(logContains("Any error"));
            // A refused file leaves no block behind, and the freePix8 below then runs on an empty
            // record.
            EXPECT_EQ(pix.raw, nullptr);
        }
        freePix8(pix);
    }
}

TEST_F(GifDecoding, CodeStreamsFollowTheClearAndTableRules) {
    struct Case {
        const char* what;
        Codes codes;
        int width;
        std::vector<uint8_t> want;
        int minCodeSize = 2;
    };
    // The looping case in steps: after 1 the free slot is 6, but the code is 7. It is taken as the
    // code being defined, writes 1 1 and fills slot 6. The 2 is written and fills slot 7 with
    // prefix 7, and codes grow to 4 bits. The next 7 would follow itself, so decoding stops after
    // 1 1 1 2 and the other pixels stay 0.
    const Case cases[] = {
        {"clear codes in a row are skipped", {{4, 3}, {4, 3}, {4, 3}, {1, 3}, {2, 3}, {5, 3}}, 2, {1, 2}},
        {"clear then end: no further pixels", {{4, 3}, {3, 3}, {4, 3}, {5, 3}}, 3, {3, 0, 0}},
        {"an undefined first code after a clear is 0", {{4, 3}, {7, 3}, {1, 3}, {5, 3}}, 2, {0, 1}},
        {"the code being defined: previous string and its first byte", {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, 3, {1, 1, 1}},
        // 1, 2 -> slot 6 = "1 2"; 6 -> "1 2", slot 7 = "2 1", codes grow to 4 bits; 7 -> "2 1",
        // slot 8 = "1 2 2"; 8 -> "1 2 2".
        {"strings from the table, then wider codes",
         {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {7, 4}, {8, 4}, {5, 4}},
         9,
         {1, 2, 1, 2, 2, 1, 1, 2, 2}},
        {"a stream without clear code starts from the empty table", {{2, 3}, {3, 3}, {5, 3}}, 2, {2, 3}},
        {"decoded data past the last pixel is dropped", {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {6, 3}, {5, 3}}, 2, {1, 2}},
        {"data that ends before the end code", {{4, 3}, {1, 3}, {2, 3}}, 4, {1, 2, 0, 0}},
        // 7 is past the table: it refers to itself from now on (slot 7 gets prefix 7); reading it
        // later would loop forever, so the decoding ends there.
        {"a prefix chain that loops ends the decoding",
         {{4, 3}, {1, 3}, {7, 3}, {2, 3}, {7, 4}, {1, 4}, {5, 4}},
         8,
         {1, 1, 1, 2, 0, 0, 0, 0}},
        // m = 8: 258 = "a a", 259 = "a a a"; 270 is far past the table, taken as the code being
        // defined (slot 260 = "a a a a"), and becomes the prefix of slot 261 = 270 + 'b'. Slot 270
        // was never filled since the clear: the chain of 261 ends the decoding.
        {"a prefix chain through a slot never filled since the clear ends the decoding",
         {{256, 9}, {'a', 9}, {258, 9}, {259, 9}, {270, 9}, {'b', 9}, {261, 9}, {'a', 9}, {'b', 9}, {257, 9}},
         16,
         {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'b', 0, 0, 0, 0, 0},
         8},
    };
    for (const Case& c : cases) {
        GifCodes g = twoBitStream(c.codes, c.width, 1);
        g.minCodeSize = c.minCodeSize;
        // Every stream here counts as a success, even one that is cut short or stops at a looping
        // chain: the pixels decoded so far are kept and the rest are 0.
        ASSERT_EQ(decode(buildGif(g)), 1) << c.what;
        EXPECT_EQ(indices(), c.want) << c.what;
        // Nothing beyond width x height is touched (the block's spare bytes stay zero).
        const uint8_t* end = pix.pixels + c.width;
        // The block is 32 bytes longer than the pixels of this one-row picture, so a write just
        // past the end shows here without leaving the block.
        for (const uint8_t* p = end; p < static_cast<uint8_t*>(pix.raw) + c.width + 32; ++p) ASSERT_EQ(*p, 0) << c.what;
        freePix8(pix);
    }
}

TEST_F(GifDecoding, BadHeadersFailAndFreeThePicture) {
    // In this file the screen descriptor fills bytes 6 to 12, the two-colour table 13 to 18 and
    // the image descriptor 19 to 28, with width and height in 24 to 27; byte 29 is the code size.
    // The cuts and replacements below count on these offsets.
    std::string good = buildGif(twoBitStream({{4, 3}, {1, 3}, {5, 3}}, 1, 1));
    std::string bigTable = good;
    // The low three bits are 7, and 2 << 7 = 256 colours would need 768 bytes.
    bigTable[10] = char(0x87);  // claims 256 colours the file does not have
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"lower case signature", "gif89a" + good.substr(6)},
        {"unknown version", "GIF88a" + good.substr(6)},
        {"cut in the screen descriptor", good.substr(0, 11)},
        {"cut in the colour table", bigTable},
        {"cut in the image descriptor", good.substr(0, 22)},
        {"no code size", good.substr(0, 29)},
        {"65535 x 65535 in a few bytes", good.substr(0, 24) + "\xff\xff\xff\xff" + good.substr(28)},
        {"20000 x 20000 in a few bytes", good.substr(0, 24) + "\x20\x4e\x20\x4e" + good.substr(28)},
        {"17000 x 1, wider than any picture",
         good.substr(0, 24) + std::string("\x68\x42\x01\x00", 4) + good.substr(28)},
    };
    // The record is empty at this point, so every failed decode must bring the count back to
    // exactly this number.
    int before = debugLiveBlocks();
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), 0) << c.what;
        EXPECT_EQ(pix.raw, nullptr) << c.what;
        EXPECT_EQ(pix.pixels, nullptr) << c.what;
        EXPECT_EQ(debugLiveBlocks(), before) << c.what;
    }
    // The widest picture accepted, next to the 17000 refused above. The explicit length keeps the
    // zero bytes, at which a plain literal would end.
    EXPECT_EQ(decode(good.substr(0, 24) + std::string("\x00\x40\x01\x00", 4) + good.substr(28)), 1);  // 16384 x 1
    freePix8(pix);
    createPix8(pix, 4, 4);  // a block the record holds on entry goes with a bad signature
    EXPECT_EQ(decode("GIF88a" + good.substr(6)), 0);
    EXPECT_EQ(pix.raw, nullptr);
    EXPECT_EQ(debugLiveBlocks(), before);
    EXPECT_TRUE(logContains("Any error"));
    EXPECT_EQ(loadGif("missing.gif", &pix, palette), 0);
    EXPECT_TRUE(logContains("Cannot open [missing.gif]"));
}

TEST_F(GifDecoding, BytesInMemoryDecodeAsTheFileDoes) {
    GifCodes g = twoBitStream({{4, 3}, {1, 3}, {2, 3}, {6, 3}, {5, 3}}, 4, 1);
    const std::string bytes = buildGif(g);
    ASSERT_EQ(decode(bytes), 1);
    const std::vector<uint8_t> fromFile = indices();
    uint8_t filePalette[768];
    // Kept aside because the second decode writes into the same palette.
    std::memcpy(filePalette, palette, sizeof palette);
    freePix8(pix);
    // Overwritten between the decodes, so that a palette left over from the first one cannot pass
    // for the result of the second.
    std::memset(palette, 0xee, sizeof palette);
    ASSERT_EQ(decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &pix, palette), 1);
    EXPECT_EQ(indices(), fromFile);
    EXPECT_EQ(std::memcmp(palette, filePalette, sizeof palette), 0);
    // Counted while the picture of the successful decode is still held. Five bytes are too few
    // even for the signature, so the next call fails.
    const int before = debugLiveBlocks();
    EXPECT_EQ(decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), 5, &pix, palette), 0);
    EXPECT_EQ(debugLiveBlocks(), before - 1);  // the picture held on entry went with the failure
    EXPECT_EQ(pix.raw, nullptr);
}

TEST_F(GifDecoding, ZeroSizeIsFatal) {
    // A width of zero is not reported as 0 like the bad headers: it ends the program, so the
    // decode runs in a child process.
    GifCodes g = twoBitStream({{4, 3}, {5, 3}}, 0, 1);
    EXPECT_EXIT(decode(buildGif(g)), ::testing::ExitedWithCode(1), "Internal error !");
}

TEST_F(GifDecoding, ExtensionsAndLocalTablesBeforeTheImageAreRead) {
    GifCodes g = twoBitStream({{4, 3}, {1, 3}, {2, 3}, {5, 3}}, 2, 1);
    // Each extension is 0x21, a label, sub-blocks led by their length, and a zero length as the
    // end. A reader that stopped after the first sub-block would take the xy of the comment for
    // the next block. The lengths given to std::string keep the zero bytes.
    g.beforeImage = std::string("\x21\xf9\x04\x01\x00\x00\x00\x00", 8) +  // graphic control
                    std::string(
                        "\x21\xfe\x03"
                        "abc"
                        "\x02"
                        "xy"
                        "\x00",
                        10) +  // comment, two sub-blocks
                    std::string(
                        "\x21\xff\x0b"
                        "NETSCAPE2.0"
                        "\x03\x01\x00\x00\x00",
                        19);  // application
    ASSERT_EQ(decode(buildGif(g)), 1);
    EXPECT_EQ(indices(), (std::vector<uint8_t>{1, 2}));
    freePix8(pix);

    GifCodes local = twoBitStream({{4, 3}, {3, 3}, {5, 3}}, 1, 1);
    // The top bit announces the table, and the low bits are 1: 2 << 1 = 4 colours, 12 bytes.
    local.imagePacked = 0x81;  // a local table of four colours
    local.localTable = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);
    ASSERT_EQ(decode(buildGif(local)), 1);
    EXPECT_EQ(indices(), std::vector<uint8_t>{3});
    // The local table takes the place of the global one from the first entry on, and the rest of
    // the palette is zero.
    EXPECT_EQ(std::memcmp(palette, local.localTable.data(), 12), 0);
    EXPECT_EQ(palette[12], 0);
}

TEST_F(GifDecoding, RandomCodeStreamsNeverHarm) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        FixtureRandom random(seed);
        GifCodes g;
        // Stays within the accepted range of 2 to 9, so the header passes and the codes themselves
        // are put to the test.
        g.minCodeSize = 2 + int(random.next() % 8);
        g.width = 1 + int(random.next() % 40);
        g.height = 1 + int(random.next() % 40);
        g.terminate = random.next() % 2;
        int size = g.minCodeSize + 1;
        for (int i = 0, n = int(random.next() % 600); i < n; ++i) {
            // The width grows at random, about once in 50 codes, while the decoder widens by its
            // own table. The two fall out of step, and the decoder then reads codes across the
            // written boundaries.
            if (random.next() % 50 == 0) size = std::min(12, size + 1);
            // The mask keeps the code within its width: 3 bits allow 0 to 7, which includes the
            // clear and end codes.
            g.codes.push_back({int(random.next() & ((1u << size) - 1)), size});
        }
        std::string bytes = buildGif(g);
        // Cuts 0 to 3 bytes off the end, on top of the streams written without a terminator.
        // Success is still expected, as for any stream that just runs out.
        bytes.resize(bytes.size() - random.next() % 4);
        EXPECT_EQ(decode(bytes), 1) << "seed " << seed;
        freePix8(pix);
    }
}
