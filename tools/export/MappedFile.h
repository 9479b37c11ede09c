// A file of the magazine's folder mapped read-only into memory, so that the export can hash or
// copy its bytes without reading them into a buffer of its own first.
#pragma once
#include <cstddef>
#include <string_view>

class MappedFile {
public:
    // Maps `path`; the mapping is empty when the file cannot be opened, is empty or cannot be
    // mapped.
    explicit MappedFile(const char* path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes as they were when it was mapped; valid while the holder lives.
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};
