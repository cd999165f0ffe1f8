#pragma once

#include <string>
#include <string_view>
#include "engine/core/SourceLocation.h"

namespace ExceptionExtensions {

// Where an error was caught, as an error report names it. C++ has no stack-frame reflection,
// so a caller either names the three parts or takes them from a source location.
struct StackFrameInfo {
    std::string Namespace;  // "TovarnSDKSlim", nested ones joined with "."
    std::string ClassName;  // short name, template arguments left out
    std::string MethodName;

    // From the compiler's function name: the last qualifier before the method counts as the
    // class and the ones before it as the namespace ("void TovarnSDKSlim::Utils::Open(int)"
    // is TovarnSDKSlim / Utils / Open). Inside a lambda, the function that holds it.
    static StackFrameInfo FromSourceLocation(
        const lapline::SourceLocation& where = lapline::SourceLocation::current());
    static StackFrameInfo FromFunctionName(std::string_view functionName);
};

}  // namespace ExceptionExtensions
