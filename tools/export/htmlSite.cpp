// The static HTML site: a folder made beside OUTDIR under a temporary name, then renamed into place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "export/bookFiles.h"
#include "export/exportDocuments.h"

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

// A new empty folder beside `target`, removed with all it holds unless kept.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const fs::path& target) {
        std::string name = target.filename().string();
        name.insert(0, 1, '.');
        name.append(".partial-XXXXXX");
        std::string pattern = (target.parent_path() / name).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    fs::path path_;
};

// Puts the finished folder in the place of `target`; a folder there before goes once the new one
// stands in its place.
bool moveIntoPlace(TemporaryFolder& made, const fs::path& target) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(target))) {
        TemporaryFolder old(target);
        if (old.path().empty()) return false;
        fs::rename(target, old.path() / "old", error);
        if (error) return false;
        fs::rename(made.path(), target, error);
        if (error) {
            fs::rename(old.path() / "old", target, error);
            return false;
        }
        made.keep();
        return true;  // `old` goes with the previous folder
    }
    fs::rename(made.path(), target, error);
    if (error) return false;
    made.keep();
    return true;
}

}  // namespace

Status writeHtmlSite(const Book& book, const std::string& folder) {
    fs::path target = fs::path(folder).lexically_normal();
    if (target.filename().empty()) target = target.parent_path();
    if (target.parent_path().empty()) target = fs::path(".") / target;
    TemporaryFolder made(target);
    if (made.path().empty()) return KW_ERROR("Cannot write [%s] !", folder.c_str());
    const std::string indexPath = book.documents.empty() ? "index.html" : book.documents[0].path;
    bool ok = true;
    for (const BookDocument& d : book.documents)
        ok = ok && writeFile(made.path() / d.path, htmlDocument(book, d, indexPath));
    for (const BookFile& f : book.files) ok = ok && writeFile(made.path() / f.path, f.bytes);
    std::error_code error;
    fs::permissions(made.path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    error);
    if (!ok || !moveIntoPlace(made, target)) return KW_ERROR("Cannot write [%s] !", folder.c_str());
    return {};
}
