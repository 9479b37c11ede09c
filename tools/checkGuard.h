// The check subcommand's way through the reader's fatal errors: a step of the check runs the
// reader's own loading code, and a fatal message inside it comes back here as a failed step
// instead of ending the process, with the place the reader was reading when it stopped.
#pragma once
#include <functional>
#include <string>
#include <vector>

// What stopped a step: the reader's message (without its source position) and, when the step
// still held one of its subject files open, that file's DATA/ name and the line it was reading.
struct StepFailure {
    std::string message;
    std::string file;  // empty when no subject file was open
    int line = 0;
};

// Fatal errors jump back to runStep from now on; stopGuard gives them back to the tool.
void startGuard();
void stopGuard();

// Runs `step`; true when it ran through. After a fatal error: false, the streams the step left
// open are closed, and `failure` says what and where. Whatever the step had allocated on its way
// stays allocated (a reader would have ended there), and its locked files are deleted by
// ResourceFile::close at the end. `subjects` are the DATA/ names the step reads line by line; the
// innermost of them still open when the reader stopped names the place. Steps do not nest.
bool runStep(const std::function<void()>& step, const std::vector<std::string>& subjects, StepFailure& failure);

// The bytes of a DATA/ name as the reader would get them; false when it cannot be opened, or when
// its archive entry cannot be read or extracted: that fatal error is caught here and never ends the
// tool (the step that loads the name reports it). Not inside a step.
bool readDataFile(const std::string& name, std::string& bytes);
