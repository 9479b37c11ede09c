// The archive data.rs: a plain run of entries, each a 270-byte header followed at once by its
// data block (the file's bytes, or Huffman-coded when the packed flag is not 0). The directory
// is a list of the headers read, newest first, so that the later of two equal names wins.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Error.h"

constexpr int32_t RESOURCE_MAGIC = 0x666;
constexpr int RESOURCE_HEADER_SIZE = 270;
constexpr int RESOURCE_NAME_SIZE = 257;  // at most 256 characters and the NUL
constexpr const char* RESOURCE_ARCHIVE_NAME = "data.rs";

struct ResourceEntry {
    int32_t magic;
    char name[RESOURCE_NAME_SIZE];
    int32_t storedSize;
    int32_t fileSize;
    uint8_t packed;
    int64_t dataOffset;  // position of the first byte of the data block
    ResourceEntry* next;
};

// Why reading the archive failed; each has its message (archiveErrorMessage).
enum class ArchiveError { NONE, CANNOT_OPEN, BROKEN, READ, WRITE, HUFF_BROKEN, OUT_OF_MEMORY };
const char* archiveErrorMessage(ArchiveError error);

// Where the bytes of an extracted entry go: returns false when they could not be written whole.
struct ByteSink {
    bool (*write)(void* context, const uint8_t* bytes, size_t size);
    void* context;
    static ByteSink toFile(FILE* file);
};

// The directory: the entries of one archive, newest first.
class ResourceDirectory {
public:
    ResourceDirectory() = default;
    ~ResourceDirectory() { clear(); }
    ResourceDirectory(const ResourceDirectory&) = delete;
    ResourceDirectory& operator=(const ResourceDirectory&) = delete;

    // Reads every header of `archivePath`, logging each entry. A file that ends inside a header
    // or a data block, or that cannot be read, ends the directory; that is no error, but it is
    // logged as one "WARNING: " line, kept in warning(). A wrong magic is an error (the entries
    // read before it stay listed).
    ArchiveError tryLoad(const char* archivePath);
    // The same, with the error's message handed back ("Cannot open resource file !", ...).
    Status load(const char* archivePath);
    // Empties the directory and its warning.
    void clear();

    // The first entry from the head whose name matches: letter case and '/' against '\' ignored,
    // empty names never match, requests longer than 256 characters never match.
    const ResourceEntry* find(const char* name) const;
    const ResourceEntry* head() const { return head_; }
    // The warning of the last load that ended the directory early; empty when it ended cleanly.
    const std::string& warning() const { return warning_; }

private:
    ResourceEntry* head_ = nullptr;
    std::string warning_;
};

// Writes the entry's file bytes to `sink`, reading the data block from `archivePath`.
ArchiveError tryExtractEntry(const char* archivePath, const ResourceEntry& entry, ByteSink sink);
// The same, writing to an open file; the error carries its message. The file stays open.
Status extractEntry(const char* archivePath, const ResourceEntry& entry, FILE* out);

// True when a requested name matches a stored name by the lookup rules above.
bool resourceNameMatches(const char* stored, const char* requested);
