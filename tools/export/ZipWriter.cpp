#include "export/ZipWriter.h"

#include <zlib.h>


namespace {

constexpr uint32_t LOCAL_HEADER = 0x04034b50;
constexpr uint32_t CENTRAL_HEADER = 0x02014b50;
constexpr uint32_t END_RECORD = 0x06054b50;
constexpr uint64_t LOCAL_HEADER_SIZE = 30;  // without the name
constexpr uint16_t VERSION_STORED = 10;    // 1.0: stored entries
constexpr uint16_t VERSION_DEFLATED = 20;  // 2.0: deflate
constexpr uint16_t MADE_BY_UNIX = 3 << 8 | VERSION_DEFLATED;
constexpr uint32_t REGULAR_FILE_MODE = 0100644;
constexpr uint16_t FLAG_UTF8_NAME = 1 << 11;
constexpr uint16_t METHOD_STORED = 0;
constexpr uint16_t METHOD_DEFLATED = 8;
constexpr int DEFLATE_LEVEL = 1;    // the book's texts are small: speed over the last few bytes
constexpr int RAW_DEFLATE_BITS = -15;  // no zlib header: ZIP stores the bare deflate stream
constexpr int MEMORY_LEVEL = 8;
constexpr uint64_t MAX_ENTRIES = 0xFFFF;
constexpr uint64_t MAX_SIZE = 0xFFFFFFFE;  // 0xFFFFFFFF marks the 64-bit extension

void put16(std::string& out, uint16_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}
void put32(std::string& out, uint32_t value) {
    put16(out, uint16_t(value & 0xFFFF));
    put16(out, uint16_t(value >> 16));
}

bool deflateAll(std::string_view bytes, std::string& out) {
    z_stream stream{};
    if (deflateInit2(&stream, DEFLATE_LEVEL, Z_DEFLATED, RAW_DEFLATE_BITS, MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return done;
}

bool isAscii(const std::string& name) {
    for (unsigned char c : name)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

ZipWriter::ZipWriter(const std::tm& modified) {
    if (modified.tm_year < 80) {
        dosTime_ = 0;
        dosDate_ = 1 << 5 | 1;
        return;
    }
    dosTime_ = uint16_t(modified.tm_hour << 11 | modified.tm_min << 5 | modified.tm_sec / 2);
    dosDate_ = uint16_t((modified.tm_year - 80) << 9 | (modified.tm_mon + 1) << 5 | modified.tm_mday);
}

bool ZipWriter::add(const std::string& name, std::string_view bytes, Method method) {
    // One call of crc32 and deflate takes at most 4 GiB; larger entries are refused.
    if (bytes.size() > MAX_SIZE) return false;
    Entry entry{name, method, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()))),
                bytes.size(), {}, {}};
    if (method == Method::STORED)
        entry.stored = bytes;
    else if (!deflateAll(bytes, entry.deflated))
        return false;
    entries_.push_back(std::move(entry));
    return true;
}

// The header of one entry: the local one before its data, or its record in the central directory.
void ZipWriter::putHeader(std::string& out, const Entry& entry, uint64_t offset, bool central) const {
    const bool deflated = entry.method == Method::DEFLATED;
    put32(out, central ? CENTRAL_HEADER : LOCAL_HEADER);
    if (central) put16(out, MADE_BY_UNIX);
    put16(out, deflated ? VERSION_DEFLATED : VERSION_STORED);
    put16(out, isAscii(entry.name) ? 0 : FLAG_UTF8_NAME);
    put16(out, deflated ? METHOD_DEFLATED : METHOD_STORED);
    put16(out, dosTime_);
    put16(out, dosDate_);
    put32(out, entry.crc);
    put32(out, uint32_t(entry.data().size()));
    put32(out, uint32_t(entry.size));
    put16(out, uint16_t(entry.name.size()));
    put16(out, 0);  // extra field
    if (central) {
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, REGULAR_FILE_MODE << 16);
        put32(out, uint32_t(offset));
    }
    out += entry.name;
}

bool ZipWriter::write(FILE* file) const {
    if (entries_.size() > MAX_ENTRIES) return false;
    // The central directory first: nothing is written unless the whole archive fits the format.
    std::string central;
    uint64_t at = 0;
    for (const Entry& e : entries_) {
        if (e.name.size() > 0xFFFF || e.data().size() > MAX_SIZE || at > MAX_SIZE) return false;
        putHeader(central, e, at, /*central=*/true);
        at += LOCAL_HEADER_SIZE + e.name.size() + e.data().size();
    }
    if (at + central.size() > MAX_SIZE) return false;
    std::string local;
    at = 0;
    for (const Entry& e : entries_) {
        local.clear();
        putHeader(local, e, at, /*central=*/false);
        std::fwrite(local.data(), 1, local.size(), file);
        std::fwrite(e.data().data(), 1, e.data().size(), file);
        at += local.size() + e.data().size();
    }
    std::string end;
    put32(end, END_RECORD);
    put16(end, 0);  // this disk
    put16(end, 0);  // the central directory's disk
    put16(end, uint16_t(entries_.size()));
    put16(end, uint16_t(entries_.size()));
    put32(end, uint32_t(central.size()));
    put32(end, uint32_t(at));
    put16(end, 0);  // comment
    std::fwrite(central.data(), 1, central.size(), file);
    std::fwrite(end.data(), 1, end.size(), file);
    return true;
}
