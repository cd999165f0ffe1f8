#include "engine/device/StoreLink.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/device/Device.h"

namespace lapline::device {

bool isStoreLink(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes{"https", "http", "market",
                                                              "itms-apps"};
    const auto colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

bool openStoreLink(std::string_view url, std::string_view origin) {
    if (!isStoreLink(url)) {
        log::warning(std::string(origin) + ": not opening " + quote(url) +
                     ": only https, http, market and itms-apps links are opened");
        return false;
    }
    openUrl(url);
    return true;
}

}  // namespace lapline::device
