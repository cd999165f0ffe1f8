#pragma once

#include <string>
#include <string_view>

namespace lapline {

// Text from outside (a file, a key, a command line) in double quotes, safe to put in a log or
// error line: quotes and backslashes are escaped, control bytes and bytes that are not valid
// UTF-8 are written as \xNN, so the line cannot break or carry terminal escapes.
std::string quote(std::string_view text);
// The same without the quotes around it.
std::string escape(std::string_view text);

}  // namespace lapline
