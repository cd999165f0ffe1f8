#include "crosspromo/Quill_Ads.h"

#include "crosspromo/QuillCacheFile.h"
#include "engine/core/Log.h"
#include "engine/device/StoreLink.h"
#include "engine/files/Folders.h"
#include "engine/prefs/Prefs.h"
#include "sdk/singletons/Constants.h"

namespace QuillPromo {

using namespace lapline;
using TovarnSDKSlim::Constants;

std::filesystem::path Quill_Ads::CacheFilePath() {
    return folders::persistentData() / kCacheFileName;
}

bool Quill_Ads::SaveQuill_DataFile(const Quill_Data& data) {
    std::string problem;
    if (writeCacheFile(CacheFilePath(), data, &problem))
        return true;
    log::warning("Quill_Ads: the cache file was not written: " + problem);
    return false;
}

std::shared_ptr<Quill_Data> Quill_Ads::GetData() {
    auto read = readCacheFile(CacheFilePath());
    return read ? std::make_shared<Quill_Data>(std::move(*read)) : nullptr;
}

void Quill_Ads::onFirstFrame() {
    Singleton::onFirstFrame();
    if (prefs::getInt(kInitialized, 0) == 0) {
        startTask(LoadData());
        return;
    }
    if (GetRemoteSettings()) {
        activateAds();
        return;
    }
    // The cache of an earlier run is gone or broken: wait for this run's downloads, as on a
    // first launch.
    log::warning(
        "Quill_Ads: no cached remote settings; the ads start once this run's "
        "downloads are done");
    startTask(LoadData());
}

Task Quill_Ads::LoadData() {
    for (;;) {
        const bool ready = Quill_Settings_instance && Quill_Settings_instance->isInitialized;
        co_await waitEndOfFrame();
        if (ready)
            break;
    }
    prefs::setInt(kInitialized, 1);
    co_await waitEndOfFrame();
    GetRemoteSettings();
    activateAds();
}

bool Quill_Ads::GetRemoteSettings() {
    if (!GetRemoteValues())
        return false;
    prefs::setString(Constants::RateURL, Quill_Settings_instance->GetRateGameLink());
    return true;
}

bool Quill_Ads::GetRemoteValues() {
    if (!Quill_Settings_instance)
        return false;
    auto settings = Quill_Settings_instance->GetRemoteSettings();
    if (!settings)
        return false;
    remote_set_ = std::move(*settings);
    prefs::setString(Constants::AndriodAppId, remote_set_.admobGPAppID);
    prefs::setString(Constants::IosAppId, remote_set_.admobIOSAppID);
    prefs::setString(Constants::AndriodBanner, remote_set_.admobGPBanner);
    prefs::setString(Constants::IosBanner, remote_set_.admobIOSBanner);
    prefs::setString(Constants::AndriodInterstitial, remote_set_.admobGPInterstitial);
    prefs::setString(Constants::IosInterstitial, remote_set_.admobIOSInterstitial);
    prefs::setString(Constants::AndroidRewarded, remote_set_.admobGPRewarded);
    prefs::setString(Constants::IosRewarded, remote_set_.admobIOSRewarded);
    prefs::setString(Constants::Andriod_UAds, remote_set_.engineAdsGP);
    prefs::setString(Constants::Ios_UAds, remote_set_.engineAdsIOS);
    return true;
}

void Quill_Ads::ShowNewGameAd() {
    if (Quill_Settings_instance && Quill_Settings_instance->isInitialized)
        Quill_Settings_instance->ShowNewGameAd();
}

void Quill_Ads::OpenByFunction() {
    if (!Quill_Settings_instance)
        return;
    const std::string link = Quill_Settings_instance->GetRateGameLink();
    if (link.empty()) {
        log::warning("Quill_Ads: this game has no store link to open");
        return;
    }
    device::openStoreLink(link, "Quill_Ads.OpenByFunction");
}

void Quill_Ads::activateAds() {
    if (SceneObject* ads = adsManager.get())
        ads->setActive(true);
}

}  // namespace QuillPromo
