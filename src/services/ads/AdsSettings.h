#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lapline::services::ads {

// How the local test network behaves for one ad format.
struct FormatSettings {
    std::vector<std::string> adUnits;  // the identifiers the network knows
    float fillRate = 1;                // share of loads that get an ad
    float minLoadLatency = 0.5f;       // seconds of real time a load takes, drawn in range
    float maxLoadLatency = 1.5f;
    std::string noFillMessage = "Request Error: No ad to show.";
    std::string creative;  // its picture, in the application data folder ("ads/banner.png")
};

// Interstitials and rewarded videos take the whole screen.
struct FullScreenSettings : FormatSettings {
    float closeButtonDelay = 3;    // the close button is offered after this long
    float headlessCloseAfter = 5;  // without a window the ad closes itself after this long
    float showFailRate = 0;        // share of shows that fail (rewarded ads report it)
    std::string showFailMessage = "The ad could not be shown.";
};

struct RewardedSettings : FullScreenSettings {
    float duration = 15;     // length of the video
    float rewardAfter = 15;  // watched this long, the reward is earned
    std::string rewardType = "coins";
    double rewardAmount = 10;
};

// The settings of the local test ad network: config/ads.json of the application data folder,
// with config/ads.json of the persistent data folder laid over it member by member. All
// times are seconds of real (unscaled) time, as an ad runs whatever the game does.
struct AdsSettings {
    static constexpr char kFileName[] = "ads.json";

    std::uint64_t seed = 1;  // of the network's own random source
    bool initializationCompletes = true;
    float initializationLatency = 0.5f;
    // Device pixels per density-independent pixel: 1 on a desktop screen; 0 takes the
    // screen's shorter side as 360 of them, as on a phone.
    float density = 1;
    std::string unknownAdUnitMessage = "Request Error: The ad unit ID is not known.";
    FormatSettings banner;
    FullScreenSettings interstitial;
    RewardedSettings rewarded;

    // Reads both files. A missing file is skipped quietly; an unreadable one, or a member of
    // the wrong type or out of range, is skipped with a warning.
    static AdsSettings load();
    static AdsSettings load(const std::filesystem::path& shipped,
                            const std::optional<std::filesystem::path>& user);
};

}  // namespace lapline::services::ads
