// Errors as values: what a loader or parser that meets broken data hands back to its caller instead
// of ending the program. An Error carries the exact message the reader shows and the source
// position its log line names. The reader's start-up and frame driver turn an error into the fatal
// stop (fatalStop in base/debug.h); the editors' tool and the fuzz targets read it and go on.
#pragma once
#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct Error {
    std::string message;     // exactly as the fatal stop shows it
    const char* file = "?";  // where the error was met: the position of its log line
    int line = 0;
};

// Formats an error at a source position; KW_ERROR fills in the caller's.
Error makeError(const char* file, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
#define KW_ERROR(...) ::makeError(__FILE__, __LINE__, __VA_ARGS__)

// Called with every error as it is made, before any clean-up on the way up has run: the checker
// notes there which files the reader had open. Empty by default.
void setErrorObserver(std::function<void(const Error&)> observer);

// What Status and Expected share: the error that stopped the work, if one did. Cheap when the
// work succeeded (one null pointer).
class ErrorSlot {
public:
    bool ok() const { return !error_; }
    const Error& error() const {
        assert(error_);
        return *error_;
    }
    // Hands the error on (to return it from a caller); the outcome is then spent.
    Error takeError() {
        assert(error_);
        Error e = std::move(*error_);
        error_.reset();
        return e;
    }

protected:
    ErrorSlot() = default;
    explicit ErrorSlot(Error error) : error_(std::make_unique<Error>(std::move(error))) {}

private:
    std::unique_ptr<Error> error_;
};

// Success, or the error that stopped the work.
class [[nodiscard]] Status : public ErrorSlot {
public:
    Status() = default;
    Status(Error error) : ErrorSlot(std::move(error)) {}
};

// A value, or the error that kept it from being made.
template <class T>
class [[nodiscard]] Expected : public ErrorSlot {
public:
    Expected(T value) : value_(std::move(value)) {}
    Expected(Error error) : ErrorSlot(std::move(error)) {}

    T& value() {
        assert(value_);
        return *value_;
    }
    const T& value() const {
        assert(value_);
        return *value_;
    }
    T& operator*() { return value(); }
    T* operator->() { return &value(); }
    // The outcome without the value, for a caller that only passes the error on.
    Status status() && { return ok() ? Status() : Status(takeError()); }

private:
    std::optional<T> value_;
};

// Returns the error of a Status or Expected from the enclosing function, which returns a Status
// or an Expected; goes on when it succeeded.
#define KW_TRY(expr)                                                                            \
    do {                                                                                        \
        if (auto kwTryOutcome_ = (expr); !kwTryOutcome_.ok()) return kwTryOutcome_.takeError(); \
    } while (0)
