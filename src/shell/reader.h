// The whole reader from start-up to the orderly shut-down, for the program entry and for the
// editors' tool, which runs it without the setup form on a script of input events.
#pragma once

struct ReaderOptions {
    bool setupForm = true;  // false: the settings file (or the defaults) as they stand
    int bitsPerPixel = 0;   // with setupForm false: 15, 16 or 32 instead of the settings' depth
    int scale = 1;          // the window N times larger (nearest neighbour); 0 the largest that fits
};

// Reads "--scale N|auto" from the command line, else QUILLWORT_SCALE, into options.scale. False
// (with a message on standard error) for anything else on the command line.
bool readReaderArguments(int argc, char** argv, ReaderOptions& options);

// Runs the reader in the current folder; returns its exit status (a fatal error ends the process
// with 1, a cancelled setup form with 666).
int runReader(const ReaderOptions& options);
