/*
 * Passes ad requests on to admobscript; with that reference absent, requests do nothing and
 * queries answer false, except HasRewardedVideo in the editor.
 */
#include "ads/AdsManager.h"

#include "engine/device/Device.h"

namespace lapline {

Ref<AdsManager> AdsManager::instance;

void AdsManager::onCreate() {
    // A later AdsManager does not take over the slot while the first is alive.
    if (!instance)
        instance = this;
    invokeLater("RequestBanner", kBannerDelay, [this] { RequestBanner(); });
}

void AdsManager::ShowInterstitial() {
    if (admobscript)
        admobscript->ShowInterstitial();
}

bool AdsManager::HasRewardedVideo() {
    if (device::isEditor())
        return true;
    return admobscript && admobscript->HasSRewardedVideo();
}

// Asks admobscript itself, so in the editor it can do nothing although HasRewardedVideo said true.
void AdsManager::ShowRewardedVideo() {
    if (admobscript && admobscript->HasSRewardedVideo())
        admobscript->ShowRewardedVideo();
}

bool AdsManager::HasAdmobRewardedVideo() {
    return admobscript && admobscript->HasSRewardedVideo();
}

void AdsManager::ShowAdmobRewardedVideo() {
    if (admobscript)
        admobscript->ShowRewardedVideo();
}

void AdsManager::RequestBanner() {
    if (admobscript)
        admobscript->RequestBanner();
}

}  // namespace lapline
