/*
 * Decides by names on disk whether a folder can be opened as a magazine, and finds such folders
 * from a command-line path or the program's own place. Only the demo search tests its candidates
 * with holdsMagazine; a folder named on the command line is returned as it stands.
 */
#include "resfs/magazineFolder.h"

#include <strings.h>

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

// An editor's source tree: a DATA folder, in any letter case, read as if packed.
bool holdsSourceTree(const fs::path& base) {
    std::error_code error;
    // A folder that cannot be opened gives an empty iteration, hence false.
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        std::string name = entry.path().filename().string();
        if (name.size() == 4 && strcasecmp(name.c_str(), "DATA") == 0 && entry.is_directory(error)) return true;
    }
    return false;
}

}  // namespace

bool holdsMagazine(const std::string& folder) {
    fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    return nameExists(base / RESOURCE_ARCHIVE_NAME) || nameExists(base / FIRST_ARTICLE) || holdsSourceTree(base);
}

std::string magazineFolderOf(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error) return "";
    if (fs::is_directory(status)) return path;
    fs::path file(path);
    if (!fs::is_regular_file(status) || file.filename() != RESOURCE_ARCHIVE_NAME) return "";
    fs::path folder = file.parent_path();
    // A bare data.rs has no parent path, and an empty result would mean failure, so the current
    // folder is named as a dot.
    return folder.empty() ? "." : folder.string();
}

std::string shippedDemoFolder(const std::string& programPath) {
    std::error_code error;
    // Links are resolved first, so a link to the program still leads to the real bin folder:
    // /usr/bin gives /usr/share/quillwort/demo.
    fs::path binFolder = fs::canonical(programPath, error).parent_path();
    if (error) return "";
    for (const fs::path& candidate : {binFolder / "../share/quillwort/demo", binFolder / "../demo"}) {
        fs::path folder = candidate.lexically_normal();
        if (holdsMagazine(folder.string())) return folder.string();
    }
    return "";
}
