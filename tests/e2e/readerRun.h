// Whole runs of the reader, or of the tool's shot subcommand, as processes in the current folder:
// headless, on a script of input events, with their own TMPDIR and a stand-in for the desktop's
// document opener, so that a run can show everything it leaves behind.
#pragma once
#include <string>
#include <vector>

enum class Program { READER, SHOT_TOOL };

struct RunOptions {
    Program program = Program::READER;
    int depth = 0;         // the shot tool's --depth; 0 for none
    std::string env;       // more VAR=value words for the process
    std::string shell;     // shell commands run first, in the shell that starts the process
    bool leakCheck = true; // off for runs that end in a fatal error: those leave their blocks behind
};

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

// The folder "tmpdir" (every run's TMPDIR) and "bin/xdg-open", which only appends its argument to
// opened.txt; bin comes first on the runs' PATH, so no test ever opens a real document.
void prepareRunFolder();

// Writes script.txt and runs the program on it in the current folder.
RunResult runProgram(const std::string& script, const RunOptions& options = {});

// The first line of a sanitizer report in a run's output (AddressSanitizer, LeakSanitizer or
// UBSan), or "" when there is none. Such a report may end a run with status 1, as a fatal error does.
std::string sanitizerReport(const std::string& output);

// The names starting with "tmp_" in the current folder and in the runs' TMPDIR, and the runs'
// temporary folders there (as "folder/") with everything inside them.
std::vector<std::string> leftTemporaryFiles();

// Moves the fixture magazine's loose files into data.rs, each under the DATA/ name the reader asks
// for; doc.txt stays loose (the opener is handed its bare name).
void packFixtureMagazine();

// Script pieces.
std::string acceptForm();                             // the setup form's OK, by Enter
std::string tapKey(const std::string& name);          // down, a frame, up
std::string click(int x, int y, int button = 1);      // the pointer there, pressed and released
std::string clickLink(int index);                     // link `index` of the fixture's index article
std::string clickButton(int action);                  // the fixture panel's button of this action
std::string throughOpeningCover();                    // a coarse clock, and the opening cover's time
