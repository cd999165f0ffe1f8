#pragma once

#include <string>
#include <string_view>

namespace lapline::nrbf {

// The text with every invalid UTF-8 sequence replaced by U+FFFD, as the runtime's decoder
// reads it.
std::string sanitizedUtf8(std::string_view bytes);

}  // namespace lapline::nrbf
