#include "sdk/extensions/DiagnosticExtensions.h"

namespace TovarnSDKSlim::ExtensionMethods {

void Process(const std::exception& i_Exception, std::string_view i_Class,
             std::string_view i_FunctionName) {
    lapline::log::error(fmt::format("{0}-{1} - Error: {2}  Stack: {3}", i_Class, i_FunctionName,
                                    i_Exception.what(), ""));
}

}  // namespace TovarnSDKSlim::ExtensionMethods
