#pragma once

#include <string_view>

namespace lapline::device {

// Whether a link has a scheme store links use: https, http, market or itms-apps (in any case).
bool isStoreLink(std::string_view url);

// Opens a link that came from outside (the downloaded cross-promotion records, a stored rate
// link) only when it is a store link; anything else (file:, javascript:, an app's own scheme)
// is refused with a warning that names `origin`. True when the link was opened.
bool openStoreLink(std::string_view url, std::string_view origin);

}  // namespace lapline::device
