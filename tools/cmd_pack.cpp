// quillwort-tool pack OUT.rs ROOT: packs every regular file under ROOT into a new archive, named
// by its path relative to ROOT with '/' separators, in byte-wise order of the whole names. The
// files the reader and the tool write into a magazine folder are left out, and named.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "resfs/ArchiveWriter.h"
#include "resfs/ReplacingFile.h"
#include "resfs/ResourceFile.h"

namespace {

// name is what the archive stores and sorts by, path is what gets opened. size is the length seen
// while collecting: it serves the limit check and the progress totals, and readWhole measures the
// file again.
struct PackFile {
    std::string name;  // relative to ROOT
    std::string path;
    long long size;
};

// Device and inode together identify a file however its path is spelled. While valid is false
// nothing is skipped.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool valid = false;
};

// Whether `name` is `prefix`, one or more digits and `suffix`.
bool isNumbered(const std::string& name, const char* prefix, const char* suffix) {
    const size_t start = std::strlen(prefix), end = name.size() - std::min(name.size(), std::strlen(suffix));
    if (name.rfind(prefix, 0) != 0 || name.compare(end, std::string::npos, suffix) != 0 || end <= start) return false;
    return std::all_of(name.begin() + long(start), name.begin() + long(end),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// What the reader and the tool write into the folder they run in (its top level only; deeper down
// these names are the magazine's own): the log and the log set aside, the links history, the
// settings, the search results and saved texts, temporary files and the runs' temporary folders.
bool isRunFile(const std::string& name) {
    for (const char* own : {"debug.log", "debug.log.1", "history.tmp", "setup.cfg"})
        if (name == own) return true;
    return name.rfind("tmp_", 0) == 0 || name.rfind(TEMPORARY_FOLDER_PREFIX, 0) == 0 ||
           isNumbered(name, "search_", ".art") || isNumbered(name, "fil_", ".txt");
}

// Regular files only; links are neither followed nor packed, so a tree cannot loop. What is left
// out goes to `skipped`.
bool collectFiles(const std::string& dir, const std::string& prefix, const FileId& skip, std::vector<PackFile>& out,
                  std::vector<std::string>& skipped) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        std::fprintf(stderr, "pack: cannot read folder %s\n", dir.c_str());
        return false;
    }
    bool ok = true;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        if (prefix.empty() && isRunFile(name) && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
            skipped.push_back(S_ISDIR(st.st_mode) ? name + "/" : name);
        } else if (S_ISDIR(st.st_mode)) {
            ok = collectFiles(path, prefix + name + "/", skip, out, skipped) && ok;
        } else if (S_ISREG(st.st_mode) && skip.valid && st.st_dev == skip.dev && st.st_ino == skip.ino) {
            skipped.push_back(prefix + name);
        } else if (S_ISREG(st.st_mode)) {
            out.push_back({prefix + name, path, static_cast<long long>(st.st_size)});
        }
    }
    closedir(d);
    return ok;
}

// The size comes from the opened file, and a short read counts as failure. An empty file succeeds
// with zero bytes.
bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    bool ok = fstat(fileno(f), &st) == 0;
    if (ok) {
        bytes.resize(size_t(st.st_size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

// Reports progress on standard error once packing has run for more than a second.
class Progress {
public:
    explicit Progress(const std::vector<PackFile>& files) : totalFiles_(files.size()) {
        for (const PackFile& f : files) totalBytes_ += f.size;
    }
    void done(const PackFile& file) {
        ++files_;
        bytes_ += file.size;
        auto now = std::chrono::steady_clock::now();
        // At most one line a second, and only as a file completes, so one long file stays silent
        // until its end.
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::seconds(1)) return;
        last_ = now;
        std::fprintf(stderr, "pack: %zu of %zu files, %lld of %lld MB\n", files_, totalFiles_, bytes_ >> 20,
                     totalBytes_ >> 20);
    }

private:
    size_t totalFiles_, files_ = 0;
    long long totalBytes_ = 0, bytes_ = 0;
    // last_ copies start_, so start_ must stay declared before it.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_ = start_;
};

// Goes through the whole list so that one run reports every offending file; a file failing both
// tests is reported for its name only. runPack calls this before opening the output, so a refused
// tree leaves an earlier archive untouched.
bool checkNames(const std::vector<PackFile>& files) {
    bool ok = true;
    for (const PackFile& f : files) {
        if (f.name.size() > ArchiveWriter::MAX_NAME_LENGTH) {
            std::fprintf(stderr, "pack: name longer than %zu characters: %s\n", ArchiveWriter::MAX_NAME_LENGTH,
                         f.name.c_str());
            ok = false;
        } else if (f.size > static_cast<long long>(ArchiveWriter::MAX_FILE_SIZE)) {
            std::fprintf(stderr, "pack: file larger than %zu bytes: %s\n", ArchiveWriter::MAX_FILE_SIZE,
                         f.name.c_str());
            ok = false;
        }
    }
    return ok;
}

bool writeArchive(FILE* out, const std::vector<PackFile>& files) {
    ArchiveWriter writer(out);
    Progress progress(files);
    std::vector<uint8_t> bytes;
    for (const PackFile& f : files) {
        if (!readWhole(f.path, bytes)) {
            std::fprintf(stderr, "pack: cannot read %s\n", f.path.c_str());
            return false;
        }
        ArchiveWriter::AddResult result = writer.add(f.name.c_str(), bytes.data(), bytes.size());
        // checkNames saw the size from collection time; the file may have grown before it was
        // read.
        if (result == ArchiveWriter::AddResult::FILE_TOO_LARGE) {
            std::fprintf(stderr, "pack: file larger than %zu bytes: %s\n", ArchiveWriter::MAX_FILE_SIZE, f.name.c_str());
            return false;
        }
        if (result != ArchiveWriter::AddResult::ADDED) {
            std::fprintf(stderr, "pack: cannot write the archive\n");
            return false;
        }
        progress.done(f);
    }
    return true;
}

int runPack(int argc, char** argv) {
    if (argc != 2) return usageError("pack");
    std::string outPath = argv[0], root = argv[1];
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // An earlier archive of the same name inside ROOT is not packed into the new one.
    FileId previous;
    struct stat st;
    if (stat(outPath.c_str(), &st) == 0) previous = FileId{st.st_dev, st.st_ino, true};
    std::vector<PackFile> files;
    std::vector<std::string> skipped;
    if (!collectFiles(root, "", previous, files, skipped) || !checkNames(files)) return 1;
    std::sort(files.begin(), files.end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
    std::sort(skipped.begin(), skipped.end());
    for (const std::string& name : skipped) std::printf("pack: left out %s\n", name.c_str());

    // Written under a temporary name and renamed into place, so that a failed pack keeps the
    // previous archive.
    ReplacingFile out = ReplacingFile::create(outPath);
    if (!out) {
        std::fprintf(stderr, "pack: cannot create %s\n", outPath.c_str());
        return 1;
    }
    bool written = writeArchive(out.get(), files);
    if (!written || !out.commit()) {
        std::fprintf(stderr, "pack: %s was not written\n", outPath.c_str());
        return 1;
    }
    long long bytes = 0;
    for (const PackFile& f : files) bytes += f.size;
    std::printf("pack: %zu files (%lld bytes) packed into %s\n", files.size(), bytes, outPath.c_str());
    return 0;
}

ToolCommand cmd{"pack", "OUT.rs ROOT", runPack};

}  // namespace
