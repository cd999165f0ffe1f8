/*
 * Holds fixed strings, mainly paths and keys, and publishes them to the type registry by name. The
 * constants are compile-time values, while the link methods return strings looked up at run time.
 * The registration at the end mirrors the struct by hand, so a member added above needs its own
 * entry there to be registered.
 */
#pragma once

#include <string>

#include "engine/core/TypeRegistry.h"

namespace TovarnSDKSlim {

struct Constants {
    static constexpr char k_AndroidManifestPath[] = "Assets/Plugins/Android/AndroidManifest.xml";
    static constexpr char k_None[] = "None";
    // The value lacks the field's wording: this key is SavePath, distinct from BuildSavePath just
    // below.
    static constexpr char k_ScreenShotsPathKey[] = "SavePath";
    static constexpr char k_BuildSavePathKey[] = "BuildSavePath";
    static constexpr char k_BuildAndroidPathKey[] = "BuildAndroidPath";
    static constexpr char k_BuildIOSPathKey[] = "BuildIOSPath";

    // Settings-store keys of the ad-network identifiers and the rating link.
    static constexpr char AndriodAppId[] = "AndriodAppId";
    static constexpr char IosAppId[] = "IosAppId";
    // Spelling is part of the key: Andriod here, but Android in AndroidRewarded. Each of these
    // values equals its field name, and changing one would miss anything stored under the old key.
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

// As an inline variable this is initialised once per program, however many sources include the
// header. Fields pass pointers to arrays, so the type carries the length: k_None is a const
// char[5], four letters and the terminator. The links are registered as lambdas, so registering
// them does not read the file; calling one does.
inline const auto& ConstantsType =
    lapline::TypeRegistry::shared()
        .add<Constants>(lapline::modules::Toolkit)
        .field("k_AndroidManifestPath", &Constants::k_AndroidManifestPath)
        .field("k_None", &Constants::k_None)
        .field("k_ScreenShotsPathKey", &Constants::k_ScreenShotsPathKey)
        .field("k_BuildSavePathKey", &Constants::k_BuildSavePathKey)
        .field("k_BuildAndroidPathKey", &Constants::k_BuildAndroidPathKey)
        .field("k_BuildIOSPathKey", &Constants::k_BuildIOSPathKey)
        .field("AndriodAppId", &Constants::AndriodAppId)
        .field("IosAppId", &Constants::IosAppId)
        .field("AndriodBanner", &Constants::AndriodBanner)
        .field("IosBanner", &Constants::IosBanner)
        .field("AndriodInterstitial", &Constants::AndriodInterstitial)
        .field("IosInterstitial", &Constants::IosInterstitial)
        .field("AndroidRewarded", &Constants::AndroidRewarded)
        .field("IosRewarded", &Constants::IosRewarded)
        .field("Andriod_UAds", &Constants::Andriod_UAds)
        .field("Ios_UAds", &Constants::Ios_UAds)
        .field("RateURL", &Constants::RateURL)
        .property("FacebookPage", [] { return std::any(Constants::FacebookPage()); })
        .property("PP", [] { return std::any(Constants::PP()); })
        .property("AndroidMoreGame", [] { return std::any(Constants::AndroidMoreGame()); })
        .property("IOSMoreGame", [] { return std::any(Constants::IOSMoreGame()); });

}  // namespace TovarnSDKSlim
