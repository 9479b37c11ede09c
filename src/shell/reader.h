// The whole reader from start-up to the orderly shut-down, for the program entry and for the
// editors' tool, which runs it without the setup form on a script of input events.
#pragma once

#include <string>

// The largest whole factor --scale takes.
constexpr int MAX_SCALE = 16;

struct ReaderOptions {
    bool setupForm = true;  // false: the settings file (or the defaults) as they stand
    int bitsPerPixel = 0;   // with setupForm false: 15, 16 or 32 instead of the settings' depth
    int scale = 1;          // the window N times larger (nearest neighbour); 0 the largest that fits
    std::string magazine;   // the magazine named on the command line (a folder or a data.rs); "" none
    bool answered = false;  // --help or --version was printed: nothing is left to run
};

// Reads "[--scale N|auto] [MAGAZINE]", "--help" or "--version" from the command line (the scale
// else from QUILLWORT_SCALE) into options. --help and --version print their answer on standard
// output and set options.answered. False (with a message on standard error) for anything else.
bool readReaderArguments(int argc, char** argv, ReaderOptions& options);

// Moves into the magazine's folder before the reader starts: the one named in options, else the
// current folder when it holds a magazine, else the demo that ships with the program `programPath`
// (saying so in one line on standard error). Then points the log where the reader writes. False,
// with a message on standard error, when there is no such magazine or its folder cannot be entered.
bool enterMagazine(const ReaderOptions& options, const char* programPath);

// Runs the reader in the current folder; returns its exit status (a fatal error ends the process
// with 1, a cancelled setup form with 666).
int runReader(const ReaderOptions& options);
