// Where the reader writes: the magazine's folder (the current directory) when it can be written,
// else a folder of that magazine's own under $XDG_STATE_HOME/quillwort/ (by default
// ~/.local/state/quillwort/). The links history, the settings, exported texts, search results and
// the log all go there, and reads of those names look there first.
#pragma once
#include <functional>
#include <string>

// The folder written files go to: "" for the current directory, else an absolute path ending in
// '/'. Chosen on first use and kept for the run; the state folder is made (0700) then. When it
// cannot be made either, a warning goes to standard error and the current directory stays (its
// writes fail as they would have).
const std::string& writeFolder();
// Where to write the bare file name `fileName`.
std::string writePath(const char* fileName);
// Where to read `fileName` from: the write folder's copy when there is one, else the bare name.
std::string readPath(const char* fileName);

// The state folder of the magazine at the absolute path `magazine`, under `stateHome`: the
// magazine folder's own name (letters, digits, '.', '-' and '_' kept, others as '_') and eight
// hexadecimal digits of a hash of the whole path, so two magazines of one name stay apart.
std::string stateFolderFor(const std::string& stateHome, const std::string& magazine);

// For tests: replaces the check whether the current directory can be written (empty: access(2)),
// and forgets the folder chosen, so that the next use chooses again.
void setFolderWritableCheckForTests(std::function<bool()> writable);
