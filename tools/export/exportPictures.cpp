#include "export/exportPictures.h"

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

bool hasKeyedPixel(const Pix& pix) {
    for (size_t i = 0, n = size_t(pix.width) * size_t(pix.height); i < n; ++i)
        if (pix.pixels[i] == COLOUR_KEY) return true;
    return false;
}

std::string lastComponent(const std::string& name) { return name.substr(name.find_last_of("/\\") + 1); }

// A picture loaded by the export itself, freed at the end of its scope.
struct LoadedPix {
    Pix pix;
    ~LoadedPix() { freePix(pix); }
};

}  // namespace

std::string bookFileName(const std::string& name) {
    std::string out;
    for (unsigned char c : lastComponent(name))
        out += std::isalnum(c) || c == '.' || c == '-' ? char(std::tolower(c)) : '_';
    if (out.empty() || out[0] == '.') out = "_" + out;
    return out;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    FileHandle file(std::fopen(path.c_str(), "rb"));  // the export's own read, outside the archive
    if (!file) return false;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) bytes.append(chunk, got);
    return true;
}

std::string pictureAltFromName(const std::string& name) {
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
    for (int n = 2; taken_.count(path); ++n) path = folder + "/" + stem + "-" + std::to_string(n) + extension;
    taken_.insert(path);
    return path;
}

std::string BookPictures::add(const std::string& base, const Pix& pix) {
    auto known = paths_.find(base);
    if (known != paths_.end()) return known->second;
    std::string original;
    const bool keyed = hasKeyedPixel(pix);
    BookFile file;
    const std::string name = bookFileName(base);
    const std::string stem = name.substr(0, name.rfind('.'));
    if (!keyed && readDataFile(base, original) && isJpeg(original)) {
        file.path = uniquePath("pictures", stem + ".jpg");
        file.mediaType = "image/jpeg";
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
    LoadedPix loaded;
    KW_TRY(loadPix(name.c_str(), &loaded.pix));
    return add(name, loaded.pix);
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
    book.report.pictures = pictures_;
}
