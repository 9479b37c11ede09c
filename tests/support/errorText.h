// The outcome of a step that hands back an error, as text a test can compare: the error's message,
// or "" when the step succeeded.
#pragma once
#include <string>

#include "base/Error.h"

inline std::string messageOf(const Status& status) { return status.ok() ? std::string() : status.error().message; }

template <class T>
std::string messageOf(const Expected<T>& outcome) {
    return outcome.ok() ? std::string() : outcome.error().message;
}
