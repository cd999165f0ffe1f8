#pragma once

#include <string>

#include "sdk/singletons/Constants.h"

namespace lapline {

// Shared key names. The four links are settings (config/publisher_links.json).
struct Constant {
    static constexpr char TotalStar[] = "TotalStar";
    static constexpr char CurrentLevel[] = "CurrentLevel";
    static constexpr char SoundVolume[] = "SoundVolume";
    static constexpr char Vibration[] = "VibrationState";
    static constexpr char Sensitivity[] = "Sensitivity";
    static constexpr char IsRated[] = "IsRated";
    static constexpr char GameStartCount[] = "GameStartCount";
    static constexpr char PromotionIndex[] = "PromotionIndex";
    static constexpr char currentPlatform[] = "CurrentPlatform";
    static constexpr char GenericLevel[] = "GenericLevel";
    static constexpr char CurrentBall[] = "CurrentBall";
    static constexpr char TotalEnergy[] = "TotalEnergy";
    static constexpr char CameraZoom[] = "CameraZoom";

    static std::string FacebookPage() { return TovarnSDKSlim::Constants::FacebookPage(); }
    static std::string PP() { return TovarnSDKSlim::Constants::PP(); }
    static std::string AndroidMoreGame() { return TovarnSDKSlim::Constants::AndroidMoreGame(); }
    static std::string IOSMoreGame() { return TovarnSDKSlim::Constants::IOSMoreGame(); }

    static constexpr const char* AndriodAppId = TovarnSDKSlim::Constants::AndriodAppId;
    static constexpr const char* IosAppId = TovarnSDKSlim::Constants::IosAppId;
    static constexpr const char* AndriodBanner = TovarnSDKSlim::Constants::AndriodBanner;
    static constexpr const char* IosBanner = TovarnSDKSlim::Constants::IosBanner;
    static constexpr const char* AndriodInterstitial =
        TovarnSDKSlim::Constants::AndriodInterstitial;
    static constexpr const char* IosInterstitial = TovarnSDKSlim::Constants::IosInterstitial;
    static constexpr const char* AndroidRewarded = TovarnSDKSlim::Constants::AndroidRewarded;
    static constexpr const char* IosRewarded = TovarnSDKSlim::Constants::IosRewarded;
    static constexpr const char* Andriod_UAds = TovarnSDKSlim::Constants::Andriod_UAds;
    static constexpr const char* Ios_UAds = TovarnSDKSlim::Constants::Ios_UAds;
    static constexpr const char* RateURL = TovarnSDKSlim::Constants::RateURL;

    // Nothing reads it.
    static inline bool IsFireBaseInitialized = false;
};

}  // namespace lapline
