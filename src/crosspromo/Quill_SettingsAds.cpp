// The presentation side of Quill_Settings: the rotation over the promoted apps, the icon-ad
// cache and the store links.
#include <algorithm>
#include <memory>

#include "crosspromo/Quill_Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/StoreLink.h"
#include "engine/image/ImageDecoder.h"
#include "engine/net/WebRequests.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/AnalyticsClients.h"

namespace QuillPromo {

using namespace lapline;

namespace {

constexpr char kIPhone[] = "IPhonePlayer";

bool onIPhone() {
    return device::platform() == kIPhone;
}

// One download counted while it lives; the count outlives the component if need be.
class InFlight {
public:
    explicit InFlight(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~InFlight() { --*count_; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::shared_ptr<int> count_;
};

}  // namespace

const std::string& storeLinkFor(const AppData_Struct& app) {
    return onIPhone() ? app.appStoreLink : app.playStoreLink;
}

const AppData_Struct* Quill_Settings::findApp(const std::string& name) const {
    if (!file_Data_Loaded)
        return nullptr;
    const auto& apps = file_Data_Loaded->appsList.gameList;
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const AppData_Struct& app) { return app.name == name; });
    return found == apps.end() ? nullptr : &*found;
}

void Quill_Settings::GetTargetedAdsList() {
    if (!file_Data_Loaded)
        return;
    CreativeGroup& group = file_Data_Loaded->creativeGroup;
    // The list itself, not a copy: removing this game's name below changes the loaded record.
    targeted_Apps = std::shared_ptr<std::vector<std::string>>(
        file_Data_Loaded, onIPhone() ? &group.appNames_IOS : &group.appNames_GP);
    const std::string ownName = GetGameName();
    const auto own = std::find(targeted_Apps->begin(), targeted_Apps->end(), ownName);
    if (own != targeted_Apps->end())
        targeted_Apps->erase(own);
    if (!targeted_Apps->empty())
        newGame = targeted_Apps->front();
}

bool Quill_Settings::IsAdValid(int /*index_*/) {
    if (!targeted_Apps) {
        log::info("targeted_Apps is null initializing again wait...");
        GetTargetedAdsList();
    }
    if (!targeted_Apps || targeted_Apps->empty())
        return false;
    // A position left by a longer list (or a stored value that is no position) starts over.
    const std::int32_t position = prefs::getInt(kLastAdLoaded, 0);
    if (position < 0 || static_cast<size_t>(position) >= targeted_Apps->size())
        prefs::setInt(kLastAdLoaded, 0);
    return true;
}

void Quill_Settings::UpdateTemplateForNextAd() {
    const std::int32_t next = prefs::getInt(kLastAdLoaded, 0) + 1;
    prefs::setInt(kLastAdLoaded, next);
    if (!targeted_Apps || static_cast<size_t>(next) >= targeted_Apps->size())
        prefs::setInt(kLastAdLoaded, 0);
}

void Quill_Settings::CacheIconAd() {
    if (!IsAdValid(0))
        return;
    const auto position = static_cast<size_t>(prefs::getInt(kLastAdLoaded, 0));
    if (const AppData_Struct* app = findApp((*targeted_Apps)[position]))
        startTask(LoadImage(*app));
    UpdateTemplateForNextAd();
}

int Quill_Settings::downloadsInFlight() const {
    return *creativesInFlight_;
}

void Quill_Settings::CacheAllAds() {
    // A download under way counts as the ad it will be: however slow the server, the cache
    // and its downloads together hold at most one more than the limit.
    const int taken = static_cast<int>(iconCached_Ads.size()) + downloadsInFlight();
    if (taken <= maxLimit_IconCached_Ads) {
        CacheIconAd();
        invokeLater("CacheAllAds", 3.0f, [this] { CacheAllAds(); });
    } else {
        invokeLater("CacheAllAds", 10.0f, [this] { CacheAllAds(); });
    }
}

Task Quill_Settings::LoadImage(AppData_Struct gameId) {
    if (gameId.imageUrls.empty())
        co_return;
    // Counted until the task ends, however it ends.
    const InFlight counted(creativesInFlight_);
    const int pick =
        world().random("creative pick").range(0, static_cast<int>(gameId.imageUrls.size()));
    net::WebRequest request = net::WebRequests::of(world()).get(
        gameId.imageUrls[static_cast<size_t>(pick)], net::kMaxImageBytes);
    co_await net::waitFor(request);
    if (!request.succeeded()) {
        error_ = "Could not download creative " + request.error();
        co_return;
    }
    // Kept at the size the card draws it, not the size the server sent.
    auto decoded = image::decodeScaled(request.bytes(), kMaxCreativeSide);
    if (!decoded) {
        error_ = "Texture is null";
        co_return;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = gameId.name;
    texture->width = decoded->width;
    texture->height = decoded->height;
    texture->pixels = std::move(decoded->rgba);
    texture_ = texture;
    iconCached_Ads.push_back({gameId.name, storeLinkFor(gameId), std::move(texture)});
}

std::optional<Ad_Details_Loaded> Quill_Settings::GetIconGameAd() {
    if (iconCached_Ads.empty())
        return std::nullopt;
    Ad_Details_Loaded oldest = std::move(iconCached_Ads.front());
    iconCached_Ads.erase(iconCached_Ads.begin());
    return oldest;
}

void Quill_Settings::ShowNewGameAd() {
    if (newGame.empty())
        return;
    const AppData_Struct* app = findApp(newGame);
    if (!app)
        return;
    if (storeLinkFor(*app).empty()) {
        log::warning("Quill_Settings: " + newGame + " has no store link for this platform");
        return;
    }
    device::openStoreLink(storeLinkFor(*app), "Quill_Settings.ShowNewGameAd");
}

std::string Quill_Settings::GetRateGameLink() {
    // The record's link as it stands, empty too.
    if (const AppData_Struct* own = findApp(GetGameName()))
        return storeLinkFor(*own);
    // Not in the apps list: this game's own store page by its store id, as the store-link
    // helpers build it.
    const auto& settings = services::analyticsSettings();
    if (onIPhone())
        return settings.AppStoreId.empty() ? std::string()
                                           : "https://apps.apple.com/app/" + settings.AppStoreId;
    return settings.GooglePlayId.empty() ? std::string()
                                         : "market://details?id=" + settings.GooglePlayId;
}

}  // namespace QuillPromo
