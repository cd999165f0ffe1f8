#pragma once

#include <string>

namespace TovarnSDKSlim {

// The store id of an app from its store link, for the attribution calls.
class GameId {
public:
    // The Android store's details page for an app with an empty id; links of this form give
    // their id.
    static constexpr char kAndroidTemplate[] =
        "https://play.google.com/store/apps/details?id=&hl=en";

    // AndroidID, on every platform.
    static std::string ID(const std::string& gamelink);
    // Drops the characters of the link that follow the template in order; what is left is the
    // id. Logs the two lengths first.
    static std::string AndroidID(const std::string& gamelink);
    // The last "/" piece of the link with every "id" removed: the digits of ".../id42".
    static std::string IOS_ID(const std::string& gamelink);
};

}  // namespace TovarnSDKSlim
