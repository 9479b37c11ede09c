#include "resfs/ResourceArchive.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <new>

#include "base/debug.h"
#include "resfs/HuffmanDecoder.h"
#include "resfs/LockedPath.h"

namespace {

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more cannot overflow
// a signed int. The bytes 66 06 00 00 give 0x666.
int32_t readLe32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Null when there is no memory for the entry.
ResourceEntry* entryFromHeader(const uint8_t* header) {
    auto* entry = new (std::nothrow) ResourceEntry{};
    if (!entry) return nullptr;
    entry->magic = readLe32(header);
    std::memcpy(entry->name, header + 4, RESOURCE_NAME_SIZE);
    entry->name[RESOURCE_NAME_SIZE - 1] = '\0';  // the archive may lack the terminator
    entry->storedSize = readLe32(header + 261);
    entry->fileSize = readLe32(header + 265);
    entry->packed = header[269];
    return entry;
}

// Folds ASCII letters only, whatever the locale. Both names go through it, so the stored and the
// requested form may each use either case and either slash.
char lookupForm(char c) {
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    return c == '\\' ? '/' : c;
}

// Copies from the present file position: 2500 bytes go out as 1024, 1024 and 452. A stored size of
// zero or less writes nothing and succeeds. After an error the sink already holds the earlier
// pieces.
ArchiveError copyStoredBlock(FILE* archive, const ResourceEntry& entry, ByteSink sink) {
    uint8_t piece[1024];
    for (int32_t remaining = entry.storedSize; remaining > 0;) {
        size_t size = remaining < 1024 ? size_t(remaining) : 1024;
        if (std::fread(piece, 1, size, archive) != size) return ArchiveError::READ;
        if (!sink.write(sink.context, piece, size)) return ArchiveError::WRITE;
        remaining -= int32_t(size);
    }
    return ArchiveError::NONE;
}

// A whole data block must lie inside the archive; checked before its buffer is allocated.
bool blockInsideArchive(FILE* archive, const ResourceEntry& entry, size_t blockSize) {
    struct stat st;
    if (fstat(fileno(archive), &st) != 0) return false;
    // Subtracting the offset, once it is known to be within the file, avoids a sum that could
    // overflow. In an archive of 1000 bytes with the data at 900, a block of 100 passes and one of
    // 101 fails.
    return entry.dataOffset <= st.st_size && int64_t(blockSize) <= st.st_size - entry.dataOffset;
}

// Every decoded byte's code starts inside the code stream (past its end only zero bits follow,
// which either give the end code at once or repeat one byte until the output overruns), so a
// sound entry never decodes to more bytes than its stream has bits.
bool fileSizeFitsStream(const ResourceEntry& entry, size_t blockSize) {
    // Must come before the subtraction below, which would wrap to a huge value for a block shorter
    // than the counts.
    if (blockSize < HuffmanDecoder::COUNTS_BYTES || entry.fileSize < 0) return false;
    // A stream of 10 bytes has 80 bits, so a file size of 80 is accepted and 81 is refused before
    // its buffer is allocated.
    return uint64_t(entry.fileSize) <= 8 * uint64_t(blockSize - HuffmanDecoder::COUNTS_BYTES);
}

// The two whole-entry buffers of a large packed entry are fresh memory; touching it page by page
// costs one fault per 4 KiB, which dominates extraction time. Huge pages where the system allows.
void adviseHugePages(void* block, size_t size) {
    constexpr uintptr_t HUGE_PAGE = 2u << 20;
    if (size < 2 * HUGE_PAGE) return;
    // The start is rounded up and the end down, so the advice covers only whole 2 MiB pages inside
    // the block. A block of 5 MiB starting at 3 MiB gives the range from 4 to 8 MiB. The result is
    // ignored because this is only a hint.
    uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(HUGE_PAGE - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// A debug block freed at scope end.
struct FreeDebugBlock {
    void operator()(uint8_t* block) const { KW_FREE(block); }
};
using Block = std::unique_ptr<uint8_t, FreeDebugBlock>;

ArchiveError decodePackedBlock(FILE* archive, const ResourceEntry& entry, ByteSink sink) {
    size_t blockSize = entry.storedSize > 0 ? size_t(entry.storedSize) : 0;
    if (!blockInsideArchive(archive, entry, blockSize)) return ArchiveError::READ;
    Block block(static_cast<uint8_t*>(KW_MALLOC(int(blockSize))));
    adviseHugePages(block.get(), blockSize);
    if (std::fread(block.get(), 1, blockSize, archive) != blockSize) return ArchiveError::READ;
    if (!fileSizeFitsStream(entry, blockSize)) return ArchiveError::HUFF_BROKEN;
    size_t fileSize = size_t(entry.fileSize);
    Block bytes(static_cast<uint8_t*>(KW_MALLOC(entry.fileSize)));
    adviseHugePages(bytes.get(), fileSize);
    int64_t produced = HuffmanDecoder::decode(block.get(), blockSize, bytes.get(), fileSize);
    if (produced != int64_t(fileSize)) return ArchiveError::HUFF_BROKEN;
    if (!sink.write(sink.context, bytes.get(), fileSize)) return ArchiveError::WRITE;
    return ArchiveError::NONE;
}

// The directory stops at the first header that cannot be read whole. A sound archive ends
// exactly where a header would start; anything else means the file was cut or is no file, and
// without a word about it the run would fail later on the first missing entry instead.
// `count` is what the last read gave, `entries` the headers read before it (the newest is
// `last`) and `headerOffset` where that read began.
std::string earlyEndWarning(const char* archivePath, FILE* archive, size_t count, int entries,
                            const ResourceEntry* last, int64_t headerOffset) {
    char line[512] = "";
    struct stat st;
    if (std::ferror(archive) && entries == 0) {
        std::snprintf(line, sizeof line, "WARNING: Archive [%s] cannot be read", archivePath);
    } else if (std::ferror(archive)) {
        std::snprintf(line, sizeof line,
                      "WARNING: Archive [%s] cannot be read from entry %d at offset %lld; the directory stops there",
                      archivePath, entries + 1, static_cast<long long>(headerOffset));
    } else if (count > 0) {
        std::snprintf(line, sizeof line,
                      "WARNING: Archive [%s] ends inside the header of entry %d at offset %lld; the directory stops "
                      "there",
                      archivePath, entries + 1, static_cast<long long>(headerOffset));
    } else if (last && fstat(fileno(archive), &st) == 0 && headerOffset > st.st_size) {
        std::snprintf(line, sizeof line,
                      "WARNING: Archive [%s] ends inside the data of entry %d at offset %lld; the directory stops "
                      "there",
                      archivePath, entries, static_cast<long long>(last->dataOffset));
    }
    return line;
}

// True means that the stream took the bytes. They may still sit in its buffer, so the owner of the
// file must also check the flush or close.
bool writeToFile(void* context, const uint8_t* bytes, size_t size) {
    return size == 0 || std::fwrite(bytes, 1, size, static_cast<FILE*>(context)) == size;
}

}  // namespace

const char* archiveErrorMessage(ArchiveError error) {
    switch (error) {
        case ArchiveError::NONE:
            return "";
        case ArchiveError::CANNOT_OPEN:
            return "Cannot open resource file !";
        case ArchiveError::BROKEN:
            return "Broken resource file !";
        case ArchiveError::READ:
            return "Read error !";
        case ArchiveError::WRITE:
            return "Write error !";
        case ArchiveError::HUFF_BROKEN:
            return "HUFF broken !";
        case ArchiveError::OUT_OF_MEMORY:
            return "Out of memory !";
    }
    return "";
}

// The sink only borrows the file; closing it stays with the caller.
ByteSink ByteSink::toFile(FILE* file) { return ByteSink{writeToFile, file}; }

ArchiveError ResourceDirectory::tryLoad(const char* archivePath) {
    clear();
    KW_LOG("LOG: Initialising resource [%s] ", archivePath);
    KW_LOG("LOG: Resource magic [%i] ", RESOURCE_HEADER_SIZE);
    FileHandle archive = FileHandle::open(archivePath, "rb");
    if (!archive) return ArchiveError::CANNOT_OPEN;
    uint8_t header[RESOURCE_HEADER_SIZE];
    int entries = 0;
    int64_t headerOffset = 0;  // where the next header must start
    size_t count;
    while ((count = std::fread(header, 1, sizeof header, archive.get())) == sizeof header) {
        if (readLe32(header) != RESOURCE_MAGIC) return ArchiveError::BROKEN;
        ResourceEntry* entry = entryFromHeader(header);
        if (!entry) return ArchiveError::OUT_OF_MEMORY;
        entry->dataOffset = ftello(archive.get());
        KW_LOG("LOG: Adding: [%s] [%i %i %i] [%lli] ", entry->name, entry->storedSize, entry->fileSize,
               int(entry->packed), static_cast<long long>(entry->dataOffset));
        // A negative stored size would step back into the headers already read, for ever.
        if (entry->storedSize > 0) fseeko(archive.get(), entry->storedSize, SEEK_CUR);
        headerOffset = entry->dataOffset + (entry->storedSize > 0 ? entry->storedSize : 0);
        entry->next = head_;
        head_ = entry;
        ++entries;
    }
    warning_ = earlyEndWarning(archivePath, archive.get(), count, entries, head_, headerOffset);
    if (!warning_.empty()) KW_LOG("%s", warning_.c_str());
    archive.close();
    KW_LOG("LOG: Finished!");
    return ArchiveError::NONE;
}

Status ResourceDirectory::load(const char* archivePath) {
    ArchiveError error = tryLoad(archivePath);
    if (error != ArchiveError::NONE) return KW_ERROR("%s", archiveErrorMessage(error));
    return {};
}

void ResourceDirectory::clear() {
    while (head_) {
        ResourceEntry* next = head_->next;
        delete head_;
        head_ = next;
    }
    std::string().swap(warning_);  // its memory too: a closed archive holds none
}

// The entry returned still belongs to the directory and lives until the next clear or tryLoad.
const ResourceEntry* ResourceDirectory::find(const char* name) const {
    for (const ResourceEntry* e = head_; e; e = e->next)
        if (resourceNameMatches(e->name, name)) return e;
    return nullptr;
}

bool resourceNameMatches(const char* stored, const char* requested) {
    if (!stored[0] || !requested[0]) return false;
    // Looks at 257 characters at most: a request of 256 passes, a longer one is refused.
    if (strnlen(requested, RESOURCE_NAME_SIZE) >= RESOURCE_NAME_SIZE) return false;
    for (;; ++stored, ++requested) {
        if (lookupForm(*stored) != lookupForm(*requested)) return false;
        // Both names end here, since their characters were just found equal. A mere prefix fails
        // one line earlier, as its terminator differs from the other name's next character.
        if (*stored == '\0') return true;
    }
}

ArchiveError tryExtractEntry(const char* archivePath, const ResourceEntry& entry, ByteSink sink) {
    FileHandle archive = FileHandle::open(archivePath, "rb");
    if (!archive) return ArchiveError::CANNOT_OPEN;
    if (fseeko(archive.get(), entry.dataOffset, SEEK_SET) != 0) return ArchiveError::READ;
    return entry.packed == 0 ? copyStoredBlock(archive.get(), entry, sink)
                             : decodePackedBlock(archive.get(), entry, sink);
}

Status extractEntry(const char* archivePath, const ResourceEntry& entry, FILE* out) {
    ArchiveError error = tryExtractEntry(archivePath, entry, ByteSink::toFile(out));
    if (error != ArchiveError::NONE) return KW_ERROR("%s", archiveErrorMessage(error));
    return {};
}
