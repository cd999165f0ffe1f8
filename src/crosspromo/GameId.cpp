#include "crosspromo/GameId.h"

#include <string_view>

#include "engine/core/Log.h"
#include "sdk/serialization/TextEncoding.h"

namespace TovarnSDKSlim {

std::string GameId::ID(const std::string& gamelink) {
    return AndroidID(gamelink);
}

std::string GameId::AndroidID(const std::string& gamelink) {
    constexpr std::string_view pattern = kAndroidTemplate;
    // Lengths as the maker's runtime counts them, in UTF-16 units: "é" is one, "🚗" two.
    lapline::log::info(std::to_string(pattern.size()) + " - " +
                       std::to_string(Serialization::TextEncoding::utf16Length(gamelink)));
    std::string id;
    size_t matched = 0;
    for (const char c : gamelink) {
        if (matched < pattern.size() && c == pattern[matched])
            ++matched;
        else
            id += c;
    }
    return id;
}

std::string GameId::IOS_ID(const std::string& gamelink) {
    const size_t slash = gamelink.rfind('/');
    const std::string_view last = slash == std::string::npos
                                      ? std::string_view(gamelink)
                                      : std::string_view(gamelink).substr(slash + 1);
    std::string id;
    for (size_t i = 0; i < last.size();) {
        if (last.substr(i, 2) == "id") {
            i += 2;
        } else {
            id += last[i];
            ++i;
        }
    }
    return id;
}

}  // namespace TovarnSDKSlim
