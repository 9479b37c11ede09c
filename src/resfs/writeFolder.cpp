/*
 * Picks one folder for the run's written files and builds read and write paths from it. The first
 * call of writeFolder makes the choice: the current directory if writable, else a state folder
 * derived from the magazine's path. writePath prefixes that folder, while readPath falls back to
 * the bare name when the folder has no copy, so the magazine's own file is read until one has been
 * written.
 */
#include "resfs/writeFolder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::function<bool()> gWritableCheck;
// Unset means not chosen yet, while an empty string means the current directory; the two must stay
// apart.
std::optional<std::string> gFolder;

bool currentFolderWritable() {
    if (gWritableCheck) return gWritableCheck();
    return access(".", W_OK) == 0;
}

// $XDG_STATE_HOME when it is an absolute path (relative ones are to be ignored), else
// ~/.local/state; empty when there is no home either.
std::string stateHome() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state";
    return "";
}

// FNV-1a: stable across runs and builds, which is all a folder name needs.
uint32_t pathHash(const std::string& text) {
    uint32_t hash = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended, and the product wraps at
    // 32 bits. Changing either would rename state folders and lose sight of files saved earlier.
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string chooseFolder() {
    if (currentFolderWritable()) return "";
    std::error_code error;
    fs::path magazine = fs::current_path(error);
    std::string home = stateHome();
    if (error || home.empty()) {
        std::fprintf(stderr, "quillwort: this folder cannot be written, and there is no state folder to write to\n");
        return "";
    }
    std::string folder = stateFolderFor(home, magazine.string());
    fs::create_directories(folder, error);
    // Applied to a folder that already existed too, but not to parents created on the way.
    if (!error) fs::permissions(folder, fs::perms::owner_all, error);
    if (error) {
        std::fprintf(stderr, "quillwort: cannot make the state folder [%s]: %s\n", folder.c_str(),
                     error.message().c_str());
        return "";
    }
    return folder + "/";
}

}  // namespace

const std::string& writeFolder() {
    if (!gFolder) gFolder = chooseFolder();
    return *gFolder;
}

std::string writePath(const char* fileName) { return writeFolder() + fileName; }

std::string readPath(const char* fileName) {
    const std::string& folder = writeFolder();
    if (folder.empty()) return fileName;
    std::string there = folder + fileName;
    return access(there.c_str(), F_OK) == 0 ? there : std::string(fileName);
}

std::string stateFolderFor(const std::string& stateHome, const std::string& magazine) {
    std::string name = fs::path(magazine).lexically_normal().filename().string();
    // A path ending in a slash has an empty last part: /mags/one/ takes its name from /mags/one.
    if (name.empty()) name = fs::path(magazine).lexically_normal().parent_path().filename().string();
    for (char& c : name) {
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_';
        if (!kept) c = '_';
    }
    // The root folder leaves no name and becomes magazine; .old becomes magazine.old, so the state
    // folder is not hidden.
    if (name.empty() || name[0] == '.') name = "magazine" + name;
    if (name.size() > 64) name.resize(64);
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", unsigned(pathHash(magazine)));
    return stateHome + "/quillwort/" + name + "-" + hash;
}

void setFolderWritableCheckForTests(std::function<bool()> writable) {
    gWritableCheck = std::move(writable);
    gFolder.reset();
}
