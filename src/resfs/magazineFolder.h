// What makes a folder a magazine the reader can open, and the folders it opens when started with
// none: a magazine given on the command line, the installed demo.
#pragma once
#include <string>

// Whether `folder` holds something to read: the archive data.rs, the loose article the reader
// starts with, or an editor's DATA/ source tree. Nothing is opened or checked beyond that the names exist.
bool holdsMagazine(const std::string& folder);

// The folder to work in for a magazine named on the command line: a folder itself, or the folder
// of a file named data.rs. Empty when `path` is neither (or cannot be seen).
std::string magazineFolderOf(const std::string& path);

// The demo magazine that ships with the program `programPath` (the running binary): the
// installed PREFIX/share/quillwort/demo beside PREFIX/bin, or the build tree's demo beside bin/.
// Empty when neither holds a magazine.
std::string shippedDemoFolder(const std::string& programPath);
