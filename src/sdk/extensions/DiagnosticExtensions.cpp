#include "sdk/extensions/DiagnosticExtensions.h"

#include "sdk/diagnostics/ErrorTrace.h"

namespace TovarnSDKSlim::ExtensionMethods {

void Process(const std::exception& i_Exception, std::string_view i_Class,
             std::string_view i_FunctionName) {
    // The trace an error report prints for the same error, when the error carries one.
    const auto* trace = dynamic_cast<const ExceptionExtensions::ErrorTrace*>(&i_Exception);
    lapline::log::error(fmt::format("{0}-{1} - Error: {2}  Stack: {3}", i_Class, i_FunctionName,
                                    i_Exception.what(), trace ? trace->StackTrace() : ""));
}

}  // namespace TovarnSDKSlim::ExtensionMethods
