// What runs of the reader that ended without cleaning up (killed, or cut off by a crash) leave in a
// folder, and its removal at the next start: their temporary-file folders and the half-written
// files of replacements they never renamed into place. Only what is provably the reader's own is
// touched: names this layer makes, carrying the pid of a run no longer alive, plain files and
// folders (never links) of this user.
#pragma once
#include <sys/types.h>

// Reads a pid written in plain decimal (no sign, no leading zero) from [digits, end); false for
// anything else.
bool readRunPid(const char* digits, const char* end, pid_t* pid);

// Removes, in the folder `folderName`, the leftovers of ended runs: each run folder
// (TEMPORARY_FOLDER_PREFIX and a pid) that holds nothing but tmp_ files, and each file named as a
// replacement's temporary (ReplacingFile's "<name>.part<pid>_<n>"). Logs each removal.
void removeEndedRunLeftovers(const char* folderName);

// A real folder (never a link) of this user: only then are its files ours to make or delete.
bool isOwnFolder(int parent, const char* name);
