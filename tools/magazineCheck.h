// The check as a function, for the subcommands that stop where the check would find a problem.
#pragma once
#include <string>
#include <vector>

#include "base/Error.h"

// Every problem the check finds in the magazine in the current folder, as FILE:LINE: message
// lines in the order the check reports them (no warnings); or the error that ends the check as it
// would end the reader. Prints nothing.
Expected<std::vector<std::string>> checkProblems();
