// Decoding a packed archive entry against zlib inflating the same bytes compressed at level 6.
// The input is a several-megabyte mix of the kinds of files a magazine holds: article text,
// program-like binary data, picture-like samples and already-compressed bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resfs/ArchiveWriter.h"
#include "resfs/HuffmanDecoder.h"

namespace {

// Builds 8 MB of repeatable mixed data once and shares it between the two decoders. The four
// append functions draw from one generator passed by reference, so changing the order of their
// calls changes the bytes that follow. Each benchmark packs the data and checks one full decode
// before timing, then decodes into the same buffer again and again. Throughput is counted in
// unpacked bytes.
struct Random {
    uint64_t state;
    uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, so the upper 31 bits are
        // returned.
        return uint32_t(state >> 33);
    }
};

void appendText(std::vector<uint8_t>& out, size_t size, Random& r) {
    std::vector<std::string> words;
    for (int w = 0; w < 3000; ++w) {
        std::string word;
        int length = 2 + int(r.next() % 9);
        // The product of two numbers from 0 to 25 leans towards small values, which favours the
        // letters at the front of the string. The largest index is 625 / 26 = 24.
        for (int k = 0; k < length; ++k) word += char("etaoinshrdlucmfwypvbgkqjxz"[(r.next() % 26 * (r.next() % 26)) / 26]);
        words.push_back(word);
    }
    size_t end = out.size() + size;
    while (out.size() < end) {
        // Zipf-like: frequent words dominate.
        uint32_t pick = r.next() % 3000;
        // Cubes the pick as a fraction of 3000: 1500 becomes 750, then 375, so half of the picks
        // fall on the first 375 words. The products stay below 9 million and fit 32 bits.
        pick = pick * pick / 3000 * pick / 3000;
        for (char c : words[pick]) out.push_back(uint8_t(c));
        uint32_t p = r.next() % 100;
        out.push_back(uint8_t(p < 85 ? ' ' : p < 92 ? ',' : p < 97 ? '.' : '\n'));
        if (p >= 92 && p < 97) out.push_back(' ');
    }
    // The loop adds whole words and may overshoot, so the excess is cut to give exactly the
    // requested size.
    out.resize(end);
}

void appendProgramData(std::vector<uint8_t>& out, size_t size, Random& r) {
    static const uint8_t opcodes[] = {0x48, 0x89, 0x8b, 0xe8, 0x0f, 0x85, 0x84, 0xc3, 0x83, 0xc4, 0x74, 0x75, 0xff, 0x00};
    size_t end = out.size() + size;
    while (out.size() < end) {
        uint32_t kind = r.next() % 4;
        if (kind == 0) {  // small little-endian numbers in tables
            uint32_t v = r.next() % 300;
            // Low byte first; v is below 300, so the upper two bytes are 0.
            for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
        } else {  // instruction-like bytes with operands
            out.push_back(opcodes[r.next() % sizeof opcodes]);
            out.push_back(opcodes[r.next() % sizeof opcodes]);
            if (kind == 3) out.push_back(uint8_t(r.next()));
        }
    }
    out.resize(end);
}

void appendSamples(std::vector<uint8_t>& out, size_t size, Random& r) {
    int value = 128;
    for (size_t i = 0; i < size; ++i) {
        // A random walk in steps of -4 to 4, so neighbouring samples stay close; the next line
        // keeps it within a byte.
        value += int(r.next() % 9) - 4;
        value = value < 0 ? 0 : value > 255 ? 255 : value;
        out.push_back(uint8_t(value));
    }
}

void appendCompressed(std::vector<uint8_t>& out, size_t size, Random& r) {
    for (size_t i = 0; i < size; ++i) out.push_back(uint8_t(r.next()));
}

const std::vector<uint8_t>& mixedFile() {
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d;
        Random r{42};
        for (int round = 0; round < 4; ++round) {  // 4 x 2 MB, the kinds interleaved like files in a folder
            appendText(d, 1024 * 1024, r);
            appendProgramData(d, 512 * 1024, r);
            appendSamples(d, 256 * 1024, r);
            appendCompressed(d, 256 * 1024, r);
        }
        return d;
    }();
    return data;
}

void BM_HuffmanDecode(benchmark::State& state) {
    const std::vector<uint8_t>& data = mixedFile();
    std::vector<uint8_t> block = ArchiveWriter::packBlock(data.data(), data.size());
    std::vector<uint8_t> out(data.size());
    int64_t produced = HuffmanDecoder::decode(block.data(), block.size(), out.data(), out.size());
    // Checked outside the timed loop, so the comparison costs nothing there; after SkipWithError
    // the loop body does not run.
    if (produced != int64_t(data.size()) || out != data) state.SkipWithError("decoded bytes differ");
    for (auto _ : state) {
        HuffmanDecoder::decode(block.data(), block.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    state.counters["ratio"] = double(block.size()) / double(data.size());
}
BENCHMARK(BM_HuffmanDecode)->Unit(benchmark::kMillisecond);

void BM_HuffmanDecode_Reference(benchmark::State& state) {
    const std::vector<uint8_t>& data = mixedFile();
    // Holds the buffer's capacity going into compress2 and the real packed length coming out. The
    // vector keeps its full size, so later calls must use this variable.
    uLongf packedSize = compressBound(uLong(data.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, data.data(), uLong(data.size()), 6);
    std::vector<uint8_t> out(data.size());
    uLongf outSize = uLongf(out.size());
    if (uncompress(out.data(), &outSize, packed.data(), packedSize) != Z_OK || out != data)
        state.SkipWithError("inflated bytes differ");
    for (auto _ : state) {
        // uncompress replaces outSize with the length it produced, so the capacity is set again
        // before each call.
        outSize = uLongf(out.size());
        uncompress(out.data(), &outSize, packed.data(), packedSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    state.counters["ratio"] = double(packedSize) / double(data.size());
}
BENCHMARK(BM_HuffmanDecode_Reference)->Unit(benchmark::kMillisecond);

}  // namespace
