#include "frontend/PlayerPref.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/prefs/Prefs.h"

namespace lapline {

namespace {

// The whole text must be the number; from_chars reads no locale and no leading blanks.
template <class T>
std::optional<T> parseAll(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = lapline::fromChars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

void PlayerPref::SetPlayerPref() {
    const auto& s = playerPrefSetting;
    auto refuse = [&s](const char* kind) {
        log::warning("PlayerPref: \"" + s.playerPref_Value + "\" is not " + kind + "; \"" +
                     s.playerPref_Tag + "\" is left as it is");
    };
    switch (s.dataType) {
        case DataType::int_:
            if (const auto v = parseAll<std::int32_t>(s.playerPref_Value))
                prefs::setInt(s.playerPref_Tag, *v);
            else
                refuse("a whole number in the int32 range");
            break;
        case DataType::float_: {
            const auto v = parseAll<float>(s.playerPref_Value);
            if (v && std::isfinite(*v))
                prefs::setFloat(s.playerPref_Tag, *v);
            else
                refuse("a finite decimal number");
            break;
        }
        case DataType::string_:
            prefs::setString(s.playerPref_Tag, s.playerPref_Value);
            break;
        case DataType::None:
            break;
    }
}

}  // namespace lapline
