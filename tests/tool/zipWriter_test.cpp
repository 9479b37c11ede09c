// The book's ZIP writer read back by libzip: every entry's bytes and method, the one time stamp
// (the year 1980 at the least), and no archive at all when it would need the 64-bit extension.
#include "export/ZipWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestDir.h"

namespace {

class ZipWriterTest : public InTempDir {};

// std::tm counts years from 1900 and months from 0, so the call with 2026, 3 stores 126 and 2. The
// remaining fields stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// False when the file cannot be opened as well as when the writer refuses. The file is closed on
// both outcomes, which flushes it before a test reads it back.
bool writeArchive(const ZipWriter& zip, const char* path) {
    FILE* file = std::fopen(path, "wb");
    const bool ok = file && zip.write(file);
    if (file) std::fclose(file);
    return ok;
}

TEST_F(ZipWriterTest, EntriesReadBackWithTheirBytesMethodsAndTime) {
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        ZipWriter::Method method;
    };
    // The order matters: entry i of the archive is later compared with cases[i].
    const std::vector<Case> cases = {
        {"a stored text", "mimetype", "application/epub+zip", ZipWriter::Method::STORED},
        {"an empty stored entry", "empty", "", ZipWriter::Method::STORED},
        {"an empty deflated entry", "empty.txt", "", ZipWriter::Method::DEFLATED},
        {"a deflated text", "OEBPS/long.xhtml", std::string(5000, 'q') + "wort", ZipWriter::Method::DEFLATED},
        {"bytes of every value", "bin", std::string("\0\x01\xFF\x80 ", 5), ZipWriter::Method::STORED},
        {"a UTF-8 name", "OEBPS/\xC5\xA1pore.txt", "spore", ZipWriter::Method::DEFLATED},
    };
    ZipWriter zip(at(2026, 3, 14, 15, 9, 26));
    for (const Case& c : cases) ASSERT_TRUE(zip.add(c.name, c.bytes, c.method)) << c.what;
    ASSERT_TRUE(writeArchive(zip, "book.zip"));

    int error = 0;
    // ZIP_CHECKCONS has libzip compare the headers more strictly on opening. zip_discard then
    // closes the archive without writing anything back, also when an ASSERT leaves the test early.
    std::unique_ptr<zip_t, decltype(&zip_discard)> read(zip_open("book.zip", ZIP_RDONLY | ZIP_CHECKCONS, &error),
                                                        zip_discard);
    ASSERT_TRUE(read) << "libzip error " << error;
    ASSERT_EQ(zip_get_num_entries(read.get(), 0), zip_int64_t(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        zip_stat_t info;
        ASSERT_EQ(zip_stat_index(read.get(), i, 0, &info), 0);
        EXPECT_EQ(std::string(info.name), c.name);
        EXPECT_EQ(info.comp_method, c.method == ZipWriter::Method::STORED ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        std::string bytes(info.size, '\0');
        zip_file_t* file = zip_fopen_index(read.get(), i, 0);
        ASSERT_NE(file, nullptr);
        // Reading to the end checks the CRC.
        EXPECT_EQ(zip_fread(file, bytes.data(), info.size), zip_int64_t(info.size));
        // One byte more must give 0, the end of the data; a failed read would give -1.
        char more;
        EXPECT_EQ(zip_fread(file, &more, 1), 0);
        zip_fclose(file);
        EXPECT_EQ(bytes, c.bytes);
    }
    // The local header's DOS time and date: 15:09:26 (two-second steps), 2026-03-14.
    std::string archive = readFile("book.zip");
    // The time sits at offsets 10 and 11 and the date at 12 and 13, low byte first, so 14 bytes
    // are enough for both.
    ASSERT_GE(archive.size(), 14u);
    // Hours start at bit 11, minutes at bit 5, and seconds are halved: 26 is stored as 13, giving
    // 0x792D.
    EXPECT_EQ(uint8_t(archive[10]) | uint8_t(archive[11]) << 8, 15 << 11 | 9 << 5 | 13);
    // The year is counted from 1980, so 46 goes above the month and day, giving 0x5C6E.
    EXPECT_EQ(uint8_t(archive[12]) | uint8_t(archive[13]) << 8, (2026 - 1980) << 9 | 3 << 5 | 14);
}

// The date's year field has no value below 1980, so 1970 has to come out as 1980-01-01, 00:00:00.
TEST_F(ZipWriterTest, ATimeBeforeTheFormatsFirstYearIsItsFirstDay) {
    ZipWriter zip(at(1970, 1, 1, 0, 0, 0));
    ASSERT_TRUE(zip.add("mimetype", "x", ZipWriter::Method::STORED));
    ASSERT_TRUE(writeArchive(zip, "old.zip"));
    std::string archive = readFile("old.zip");
    ASSERT_GE(archive.size(), 14u);
    EXPECT_EQ(uint8_t(archive[10]) | uint8_t(archive[11]) << 8, 0);
    // Year 0, month 1, day 1: months and days count from 1, so the earliest date is 33 and not 0.
    EXPECT_EQ(uint8_t(archive[12]) | uint8_t(archive[13]) << 8, 1 << 5 | 1);
}

TEST_F(ZipWriterTest, MoreEntriesThanTheFormatCountsWriteNothing) {
    ZipWriter zip(at(2026, 1, 1, 0, 0, 0));
    // The bound is inclusive, which makes 65536 entries, one more than a 16-bit count holds. Each
    // add still succeeds; the refusal comes from write.
    for (int i = 0; i <= 0xFFFF; ++i) ASSERT_TRUE(zip.add(std::to_string(i), "", ZipWriter::Method::STORED));
    FILE* file = std::fopen("many.zip", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(zip.write(file));
    // A position of 0 shows that the refusal came before the first byte was put out.
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

}  // namespace
