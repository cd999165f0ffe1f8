#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "sdk/singletons/Constants.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

namespace {

constexpr char kStoreUrl[] = "market://details?id=";

void openStore(const std::string& googlePlayId, const char* emptyIdError, const char* category) {
    if (googlePlayId.empty()) {
        lapline::log::error(emptyIdError);
        return;
    }
    const std::string url = kStoreUrl + googlePlayId;
    lapline::device::openUrl(url);
    lapline::log::info("OpenStore: " + url);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogEvent(category, googlePlayId, Constants::k_None, 0, {});
}

}  // namespace

void Utils::OpenUrlStore(const std::string& i_GooglePlayId, const std::string&) {
    openStore(i_GooglePlayId, "Utils-OpenUrlStore GooglePlayId is Empty", "OpenStoreURL");
}

void Utils::OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string&) {
    openStore(i_GooglePlayId, "Utils-OpenCrossPromoUrlStore GooglePlayId is Empty",
              "OpenCrossPromoUrlStore");
}

std::string Utils::GetUrlStore(const std::string& i_GooglePlayId, const std::string&) {
    if (i_GooglePlayId.empty()) {
        lapline::log::error("Utils-GetUrlStore GooglePlayId is Empty");
        return {};
    }
    return kStoreUrl + i_GooglePlayId;
}

}  // namespace TovarnSDKSlim
