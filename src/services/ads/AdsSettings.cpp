#include "services/ads/AdsSettings.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/ConfigSection.h"
#include "engine/files/Folders.h"

namespace lapline::services::ads {

namespace {

using config::Section;
using nlohmann::json;

constexpr char kWhat[] = "Ads settings";

constexpr double kHour = 3600;

void readFormat(const Section& s, FormatSettings& f) {
    s.texts("adUnits", f.adUnits);
    s.number("fillRate", f.fillRate, 0, 1);
    s.range("loadLatency", f.minLoadLatency, f.maxLoadLatency);
    s.text("noFillMessage", f.noFillMessage);
    s.text("creative", f.creative);
}

void readFullScreen(const Section& s, FullScreenSettings& f) {
    readFormat(s, f);
    s.number("closeButtonDelay", f.closeButtonDelay, 0, kHour);
    s.number("headlessCloseAfter", f.headlessCloseAfter, 0, kHour);
    s.number("showFailRate", f.showFailRate, 0, 1);
    s.text("showFailMessage", f.showFailMessage);
}

}  // namespace

AdsSettings AdsSettings::load() {
    return load(folders::appData() / "config" / kFileName,
                folders::persistentData() / "config" / kFileName);
}

AdsSettings AdsSettings::load(const std::filesystem::path& shipped,
                              const std::optional<std::filesystem::path>& user) {
    std::error_code ec;
    if (!std::filesystem::exists(shipped, ec))
        log::warning("Ads settings: no " + shipped.string() +
                     "; the test network uses its defaults");
    const json data = config::read(shipped, user, kWhat);

    AdsSettings s;
    const Section top(data, "", kWhat);
    top.number("seed", s.seed, 0, 9.0e15);
    top.number("density", s.density, 0, 16);
    top.text("unknownAdUnitMessage", s.unknownAdUnitMessage);
    const Section init(data, "initialization", kWhat);
    init.flag("completes", s.initializationCompletes);
    init.number("latency", s.initializationLatency, 0, kHour);
    readFormat(Section(data, "banner", kWhat), s.banner);
    readFullScreen(Section(data, "interstitial", kWhat), s.interstitial);
    const Section rewarded(data, "rewarded", kWhat);
    readFullScreen(rewarded, s.rewarded);
    rewarded.number("duration", s.rewarded.duration, 0, kHour);
    rewarded.number("rewardAfter", s.rewarded.rewardAfter, 0, kHour);
    rewarded.text("rewardType", s.rewarded.rewardType);
    rewarded.number("rewardAmount", s.rewarded.rewardAmount, 0, 1.0e9);
    return s;
}

}  // namespace lapline::services::ads
