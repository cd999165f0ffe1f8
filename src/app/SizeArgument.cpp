#include "app/SizeArgument.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "app/Arguments.h"
#include "engine/core/NumberText.h"

namespace lapline::app {

bool parseSize(const std::string& text, PixelSize& size) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::string_view all(text);
    const auto w = parseWholeNumber(all.substr(0, x), kMinSide, kMaxSide);
    const auto h = parseWholeNumber(all.substr(x + 1), kMinSide, kMaxSide);
    if (!w || !h)
        return false;
    size = {static_cast<int>(*w), static_cast<int>(*h)};
    return true;
}

CLI::Validator pixelSize() {
    return CLI::Validator(
        [](const std::string& text) {
            PixelSize ignored;
            return parseSize(text, ignored)
                       ? std::string()
                       : "must be WIDTHxHEIGHT, each " + std::to_string(kMinSide) + " to " +
                             std::to_string(kMaxSide);
        },
        "WxH");
}

CLI::Validator seconds(float max) {
    const std::string message =
        "must be a number of seconds from 0 to " + std::to_string(static_cast<int>(max));
    return CLI::Validator(
        [max, message](const std::string& text) {
            float value = -1;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = lapline::fromChars(text.data(), end, value);
            const bool ok = !text.empty() && ec == std::errc() && ptr == end &&
                            std::isfinite(value) && value >= 0 && value <= max;
            return ok ? std::string() : message;
        },
        "SECONDS");
}

}  // namespace lapline::app
