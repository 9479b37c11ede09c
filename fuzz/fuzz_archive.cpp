// Arbitrary bytes as data.rs: the directory is loaded and every entry extracted with the reader's
// own code, through the layer that tells why it failed as an ArchiveError. The same bytes are also
// decoded as one packed block, where the table decoder must agree with the plain tree walk.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/debug.h"
#include "resfs/HuffmanDecoder.h"
#include "resfs/ResourceArchive.h"

namespace {

bool discard(void*, const uint8_t*, size_t) { return true; }

void checkDecodersAgree(const uint8_t* data, size_t size) {
    size_t outSize = size > 4 ? (data[0] | data[1] << 8) : 0;
    std::vector<uint8_t> fast(outSize), walk(outSize);
    int64_t a = HuffmanDecoder::decode(data, size, fast.data(), outSize);
    int64_t b = HuffmanDecoder::decodeBitByBit(data, size, walk.data(), outSize);
    if (a != b || (a > 0 && std::memcmp(fast.data(), walk.data(), size_t(a)) != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    debugSetLogPath("");  // a log line per entry and run would only fill the disk
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(RESOURCE_ARCHIVE_NAME, "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ResourceDirectory directory;
    directory.tryLoad(RESOURCE_ARCHIVE_NAME);
    for (const ResourceEntry* e = directory.head(); e; e = e->next)
        tryExtractEntry(RESOURCE_ARCHIVE_NAME, *e, ByteSink{discard, nullptr});

    checkDecodersAgree(data, size);
    return 0;
}
