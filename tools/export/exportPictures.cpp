/*
 * Gathers a book's picture and document files under unique paths, keeping a picture's own bytes
 * where a browser shows them as the reader does and encoding a PNG otherwise. Placed and
 * full-screen pictures meet in one function keyed by the DATA/ name, so a picture used both ways
 * is stored once. Documents have their own table but share the set of taken paths. The files wait
 * in the class until finish moves them into the book, so that call comes after the last picture
 * and document.
 */
#include "export/exportPictures.h"

#include <sys/stat.h>

#include <cctype>

#include "checkGuard.h"
#include "gfx/pixload.h"
#include "gfx/pngEncode.h"
#include "resfs/LockedPath.h"

namespace {

bool isJpeg(const std::string& bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// A PNG file a browser shows as the reader does once nothing is keyed: no alpha channel, no
// transparency chunk and no colour-space chunk (the reader applies none of them).
bool isPlainPng(const std::string& bytes) {
    static const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    // The least size, 33, is the 8-byte signature plus a whole IHDR chunk (4 length, 4 type, 13
    // data, 4 checksum), which also keeps the read of byte 25, the colour type, in range.
    if (bytes.size() < 33 || bytes.compare(0, 8, SIGNATURE) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    const unsigned char colourType = static_cast<unsigned char>(bytes[25]);
    // Grey, truecolour and palette pass; types 4 and 6 carry an alpha channel.
    if (colourType != 0 && colourType != 2 && colourType != 3) return false;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = uint32_t(static_cast<unsigned char>(bytes[at])) << 24 |
                                uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16 |
                                uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8 |
                                uint32_t(static_cast<unsigned char>(bytes[at + 3]));
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "tRNS" || type == "gAMA" || type == "iCCP" || type == "cHRM" || type == "sRGB") return false;
        if (type == "IEND") return true;
        // A chunk is its data plus 12 bytes of length, type and checksum: IHDR at 8 with 13 data
        // bytes puts the next chunk at 33.
        at += 12 + size_t(length);
    }
    // Without an IEND chunk the file is cut short, so it counts as not plain and the picture is
    // encoded from its pixels.
    return false;
}

bool hasKeyedPixel(const Pix& pix) {
    for (size_t i = 0, n = size_t(pix.width) * size_t(pix.height); i < n; ++i)
        if (pix.pixels[i] == COLOUR_KEY) return true;
    return false;
}

// Without a separator npos + 1 wraps to 0, which keeps the whole name.
std::string lastComponent(const std::string& name) { return name.substr(name.find_last_of("/\\") + 1); }

// A picture loaded by the export itself, freed at the end of its scope.
struct LoadedPix {
    Pix pix;
    ~LoadedPix() { freePix(pix); }
};

}  // namespace

// "DATA/Pics/My Map.PNG" becomes "my_map.png". Different names can come out equal here; uniquePath
// tells them apart.
std::string bookFileName(const std::string& name) {
    std::string out;
    for (unsigned char c : lastComponent(name))
        out += std::isalnum(c) || c == '.' || c == '-' ? char(std::tolower(c)) : '_';
    // A leading dot gets '_' in front, so ".." becomes "_.." and cannot lead out of the book's
    // folder.
    if (out.empty() || out[0] == '.') out = "_" + out;
    return out;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    FileHandle file(std::fopen(path.c_str(), "rb"));  // the export's own read, outside the archive
    if (!file) return false;
    // Straight into the string at the size the file has now; one that grows meanwhile is read on.
    struct stat info {};
    const size_t start = bytes.size();
    const size_t expected = fstat(fileno(file.get()), &info) == 0 && info.st_size > 0 ? size_t(info.st_size) : 0;
    bytes.resize(start + expected);
    // The second resize drops the tail that fread did not fill, when the file is shorter than
    // fstat said.
    bytes.resize(start + std::fread(bytes.data() + start, 1, expected, file.get()));
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) bytes.append(chunk, got);
    return true;
}

std::string pictureAltFromName(const std::string& name) {
    // The scroll speeds are cut before the extension is sought: "old_map.png*1*0" gives "old map".
    std::string base = lastComponent(name.substr(0, name.find('*')));
    base = base.substr(0, base.rfind('.'));
    for (char& c : base)
        if (c == '_' || c == '-') c = ' ';
    return base.empty() ? "picture" : base;
}

std::string BookPictures::uniquePath(const std::string& folder, const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot);
    std::string path = folder + "/" + name;
    // A second "a.png" in the same folder becomes "a-2.png", a third "a-3.png".
    for (int n = 2; taken_.count(path); ++n) path = folder + "/" + stem + "-" + std::to_string(n) + extension;
    taken_.insert(path);
    return path;
}

std::string BookPictures::add(const std::string& base, const Pix& pix, std::string original) {
    auto known = paths_.find(base);
    if (known != paths_.end()) return known->second;
    const bool keyed = hasKeyedPixel(pix);
    BookFile file;
    const std::string name = bookFileName(base);
    const std::string stem = name.substr(0, name.rfind('.'));
    // Where nothing is keyed, the file itself shows what the reader shows.
    if (!keyed && original.empty()) readDataFile(base, original);
    // With no bytes read, both format tests fail and the pixels are encoded. The extension follows
    // the content, not the name: a JPEG called x.png is stored as x.jpg.
    if (!keyed && isJpeg(original)) {
        file.path = uniquePath("pictures", stem + ".jpg");
        file.mediaType = "image/jpeg";
        file.bytes = std::move(original);
    } else if (!keyed && isPlainPng(original)) {
        file.path = uniquePath("pictures", stem + ".png");
        file.mediaType = "image/png";
        file.bytes = std::move(original);
    } else {
        file.path = uniquePath("pictures", stem + ".png");
        file.mediaType = "image/png";
        std::vector<uint8_t> png = encodePng(pix, keyed);
        file.bytes.assign(png.begin(), png.end());
    }
    paths_.emplace(base, file.path);
    files_.push_back(std::move(file));
    ++pictures_;
    return files_.back().path;
}

std::string BookPictures::placed(const std::string& name, const Pix& pix) {
    return add(name.substr(0, name.find('*')), pix);
}

Expected<std::string> BookPictures::fullScreen(const std::string& name) {
    auto known = paths_.find(name);
    if (known != paths_.end()) return known->second;
    // One lock for the decode and the file's bytes: the archive is read once.
    LoadedPix loaded;
    std::string original;
    {
        Expected<LockedPath> path = LockedPath::lock(name.c_str());
        if (!path.ok()) return path.takeError();
        readWholeFile(path->path(), original);
        // An error leaves before add, so nothing is recorded under the name and a later call tries
        // again.
        KW_TRY(loadPixFromPath(path->path(), name.c_str(), &loaded.pix));
    }
    return add(name, loaded.pix, std::move(original));
}

std::string BookPictures::document(const std::string& path, ExportReport& report) {
    auto known = documents_.find(path);
    if (known != documents_.end()) return known->second;
    BookFile file;
    readWholeFile(path, file.bytes);
    file.path = uniquePath("documents", bookFileName(path));
    file.mediaType = "application/octet-stream";
    documents_.emplace(path, file.path);
    files_.push_back(std::move(file));
    ++report.documents;
    return files_.back().path;
}

void BookPictures::finish(Book& book) {
    for (BookFile& f : files_) book.files.push_back(std::move(f));
    files_.clear();
    // Documents are not in this number; each was counted in the report when it was added.
    book.report.pictures = pictures_;
}
