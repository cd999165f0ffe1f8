#include "sdk/diagnostics/ErrorTrace.h"

#include <errno.h>

#include <string_view>

#include "sdk/diagnostics/StackFrameInfo.h"

namespace ExceptionExtensions {

namespace {

std::string programName() {
    return program_invocation_short_name ? program_invocation_short_name : "";
}

std::string traceLine(const lapline::SourceLocation& where) {
    const StackFrameInfo frame = StackFrameInfo::FromSourceLocation(where);
    std::string name = frame.Namespace;
    for (const std::string& part : {frame.ClassName, frame.MethodName}) {
        if (part.empty())
            continue;
        if (!name.empty())
            name += '.';
        name += part;
    }
    // The file's own name only: the build machine's folders are nobody's business.
    std::string_view file = where.file;
    if (const size_t slash = file.find_last_of('/'); slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    return "at " + name + " () in " + std::string(file) + ":" + std::to_string(where.line);
}

}  // namespace

ErrorTrace::ErrorTrace(const lapline::SourceLocation& where)
    : source_(programName()), stackTrace_(traceLine(where)) {}

ErrorTrace::ErrorTrace(std::string source, std::string stackTrace)
    : source_(std::move(source)), stackTrace_(std::move(stackTrace)) {}

}  // namespace ExceptionExtensions
