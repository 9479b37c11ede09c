#include "resfs/magazineFolder.h"

#include <filesystem>
#include <system_error>

#include "resfs/ResourceArchive.h"

namespace fs = std::filesystem;

namespace {

// The article the reader opens first, under its loose name.
constexpr const char* FIRST_ARTICLE = "index.art";

bool nameExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

bool holdsMagazine(const std::string& folder) {
    fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    return nameExists(base / RESOURCE_ARCHIVE_NAME) || nameExists(base / FIRST_ARTICLE);
}

std::string magazineFolderOf(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error) return "";
    if (fs::is_directory(status)) return path;
    fs::path file(path);
    if (!fs::is_regular_file(status) || file.filename() != RESOURCE_ARCHIVE_NAME) return "";
    fs::path folder = file.parent_path();
    return folder.empty() ? "." : folder.string();
}

std::string shippedDemoFolder(const std::string& programPath) {
    std::error_code error;
    fs::path binFolder = fs::canonical(programPath, error).parent_path();
    if (error) return "";
    for (const fs::path& candidate : {binFolder / "../share/quillwort/demo", binFolder / "../demo"}) {
        fs::path folder = candidate.lexically_normal();
        if (holdsMagazine(folder.string())) return folder.string();
    }
    return "";
}
