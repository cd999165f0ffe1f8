#pragma once

#include <stdexcept>
#include <string>
#include "engine/core/SourceLocation.h"

namespace ExceptionExtensions {

// What an error report shows of an error beyond its message: the program it came from and
// where it was raised. An exception class carries it as a second base; errors without one
// report both as empty text.
class ErrorTrace {
public:
    explicit ErrorTrace(const lapline::SourceLocation& where = lapline::SourceLocation::current());
    ErrorTrace(std::string source, std::string stackTrace);
    virtual ~ErrorTrace() = default;

    const std::string& Source() const { return source_; }
    // "at TovarnSDKSlim.Utils.Open () in Utils.cpp:42"
    const std::string& StackTrace() const { return stackTrace_; }

private:
    std::string source_;
    std::string stackTrace_;
};

// A runtime error that knows where it was raised.
class TracedError : public std::runtime_error, public ErrorTrace {
public:
    explicit TracedError(const std::string& message,
                         const lapline::SourceLocation& where = lapline::SourceLocation::current())
        : std::runtime_error(message), ErrorTrace(where) {}
};

}  // namespace ExceptionExtensions
