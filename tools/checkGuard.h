// The check subcommand's way through the reader's errors: a step of the check runs the reader's own
// loading code, and an error it hands back is a failed step instead of the end of the process,
// with the place the reader was reading when it met the error.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/Error.h"

// What stopped a step: the reader's message (without its source position) and, when the step
// still held one of its subject files open, that file's DATA/ name and the line it was reading.
struct StepFailure {
    std::string message;
    std::string file;  // empty when no subject file was open
    int line = 0;
};

// Runs `step`; true when it succeeded. After an error: false, and `failure` says what and where.
// The step's own holders have given back what it held by then. `subjects` are the DATA/ names the
// step reads line by line; the innermost of them still open when the reader met the error names
// the place. Steps do not nest.
bool runStep(const std::function<Status()>& step, const std::vector<std::string>& subjects, StepFailure& failure);

// The bytes of a DATA/ name as the reader would get them; false when it cannot be opened, or when
// its archive entry cannot be read or extracted (the step that loads the name reports why).
bool readDataFile(const std::string& name, std::string& bytes);
