#pragma once

#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace lapline {

// Where a call was written, taken as a default argument at the caller. GCC's library gives
// the function's full signature ("void TovarnSDKSlim::Utils::Open(int)"); clang 14 (the web
// build's compiler) has no std::source_location, and its builtins give the bare name ("Open").
struct SourceLocation {
    const char* file = "";
    unsigned line = 0;
    const char* function = "";

#ifdef __cpp_lib_source_location
    static constexpr SourceLocation current(
        std::source_location where = std::source_location::current()) {
        return {where.file_name(), where.line(), where.function_name()};
    }
#else
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
#endif
};

}  // namespace lapline
