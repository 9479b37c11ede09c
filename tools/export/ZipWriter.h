// A ZIP archive made in memory and written out whole: each entry stored or deflated (zlib), with
// one modification time for all, no extra fields and no comment, so that the same entries give
// the same bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

class ZipWriter {
public:
    enum class Method { STORED, DEFLATED };

    // Every entry gets the broken-down time `modified` (read as it stands, not converted from a
    // zone); a year before 1980, the first the format knows, becomes 1980-01-01 00:00:00.
    explicit ZipWriter(const std::tm& modified);

    // Adds an entry of `bytes`, in the order of the calls. A stored entry keeps only a view of
    // `bytes`: the caller keeps them alive and unchanged until write(). False when deflating fails.
    bool add(const std::string& name, std::string_view bytes, Method method);

    // Writes local headers, data, central directory and end record to `file`. False when the
    // archive needs the format's 64-bit extension (more than 65535 entries, or 4 GiB or more in
    // an entry or in all), which this writer does not make; nothing is written then. Write errors
    // stay flagged on the stream.
    bool write(FILE* file) const;

private:
    struct Entry {
        std::string name;
        Method method;
        uint32_t crc;
        uint64_t size;            // uncompressed
        std::string_view stored;  // the caller's bytes of a stored entry
        std::string deflated;     // the compressed bytes of a deflated entry
        // The bytes as they go into the archive.
        std::string_view data() const { return method == Method::STORED ? stored : std::string_view(deflated); }
    };
    void putHeader(std::string& out, const Entry& entry, uint64_t offset, bool central) const;
    uint16_t dosTime_;
    uint16_t dosDate_;
    std::vector<Entry> entries_;
};
