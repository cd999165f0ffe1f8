#pragma once

#include <string>

namespace TovarnSDKSlim {

struct Constants {
    static constexpr char k_AndroidManifestPath[] = "Assets/Plugins/Android/AndroidManifest.xml";
    static constexpr char k_None[] = "None";
    static constexpr char k_ScreenShotsPathKey[] = "SavePath";
    static constexpr char k_BuildSavePathKey[] = "BuildSavePath";
    static constexpr char k_BuildAndroidPathKey[] = "BuildAndroidPath";
    static constexpr char k_BuildIOSPathKey[] = "BuildIOSPath";

    // Settings-store keys of the ad-network identifiers and the rating link.
    static constexpr char AndriodAppId[] = "AndriodAppId";
    static constexpr char IosAppId[] = "IosAppId";
    static constexpr char AndriodBanner[] = "AndriodBanner";
    static constexpr char IosBanner[] = "IosBanner";
    static constexpr char AndriodInterstitial[] = "AndriodInterstitial";
    static constexpr char IosInterstitial[] = "IosInterstitial";
    static constexpr char AndroidRewarded[] = "AndroidRewarded";
    static constexpr char IosRewarded[] = "IosRewarded";
    static constexpr char Andriod_UAds[] = "Andriod_UAds";
    static constexpr char Ios_UAds[] = "Ios_UAds";
    static constexpr char RateURL[] = "RateURL";

    // The publisher's pages are settings (config/publisher_links.json of the application data
    // folder); empty when not configured.
    static std::string FacebookPage();
    static std::string PP();
    static std::string AndroidMoreGame();
    static std::string IOSMoreGame();
};

}  // namespace TovarnSDKSlim
