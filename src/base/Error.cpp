/*
 * Formats an Error in two passes, one to measure and one to write, and shows it to the one
 * installed observer before returning it.
 */
#include "base/Error.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::function<void(const Error&)> gObserver;

}  // namespace

Error makeError(const char* file, int line, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    Error error;
    error.file = file ? file : "?";
    error.line = line;
    if (n < 0) {
        error.message = fmt;
    } else {
        // The extra char takes vsnprintf's terminator: "abc" needs 4, then shrinks to 3.
        error.message.resize(size_t(n) + 1);
        std::vsnprintf(error.message.data(), error.message.size(), fmt, args);
        error.message.resize(size_t(n));
    }
    va_end(args);
    if (gObserver) gObserver(error);
    return error;
}

void setErrorObserver(std::function<void(const Error&)> observer) { gObserver = std::move(observer); }
