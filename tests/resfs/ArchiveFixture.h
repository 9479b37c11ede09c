// Small archives for the archive tests, written with the packer's own entry writer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "resfs/ArchiveWriter.h"
#include "resfs/ResourceFile.h"

// Where this process keeps `name`, a temporary file, under `parent` ("" for the current folder).
inline std::string inRunFolder(const std::string& name, const std::string& parent = "") {
    return (parent.empty() ? "" : parent + "/") + TEMPORARY_FOLDER_PREFIX + std::to_string(getpid()) + "/" + name;
}

struct FixtureFile {
    std::string name;
    std::string bytes;
};

inline const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Header and data block of one entry, exactly as given.
inline std::string rawEntry(const std::string& name, const std::string& block, int32_t fileSize, uint8_t packed,
                            int32_t magic = 0x666) {
    std::vector<uint8_t> h = ArchiveWriter::header(name.c_str(), int32_t(block.size()), fileSize, packed, magic);
    return std::string(h.begin(), h.end()) + block;
}

inline std::string packedBlock(const std::string& bytes) {
    std::vector<uint8_t> b = ArchiveWriter::packBlock(bytesOf(bytes), bytes.size());
    return std::string(b.begin(), b.end());
}

// The archive the packer makes of these files, in this order.
inline std::string archiveOf(const std::vector<FixtureFile>& files) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    ArchiveWriter writer(out);
    for (const FixtureFile& f : files) writer.add(f.name.c_str(), bytesOf(f.bytes), f.bytes.size());
    std::fclose(out);
    std::string archive(buffer, size);
    std::free(buffer);
    return archive;
}

// Deterministic test data.
inline std::string randomBytes(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return s;
}

inline std::string textBytes(size_t size) {
    static const char* words[] = {"the ", "magazine ", "reader ", "opens ", "a ", "page\n", "of ", "articles, "};
    std::string s;
    for (uint32_t i = 0; s.size() < size; ++i) s += words[(i * 7 + i / 3) % 8];
    s.resize(size);
    return s;
}
