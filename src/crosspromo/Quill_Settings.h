#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/Ad_Details_Loaded.h"
#include "crosspromo/QuillData.h"
#include "crosspromo/Quill_Settings_Data.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"

namespace QuillPromo {

// The cross-promotion manager's data side. When enabled it downloads, in a chain, this game's
// remote settings, its creative group and the maker's apps list, caches the whole in the
// cache file and reads it back; then it keeps a small cache of icon ads of the promoted apps,
// refilled in rotation, for the native-ad panels.
class Quill_Settings : public lapline::Component {
public:
    // --- fields, in declaration order
    std::string error_;                   // last stage reached or last error (diagnostic only)
    std::string isInitializing = "none";  // "true" / "false" once the chain ended (diagnostic)
    std::shared_ptr<const Quill_Settings_Data> quill_Settings_;
    bool isInitialized = false;                        // the whole chain succeeded in this run
    std::shared_ptr<const lapline::Texture> texture_;  // the last creative downloaded
    Quill_Data quill_Data_;                            // filled by this run's downloads
    std::vector<Ad_Details_Loaded> iconCached_Ads;     // oldest first
    int maxLimit_IconCached_Ads = 5;
    std::shared_ptr<Quill_Data> file_Data_Loaded;  // as read back from the cache file
    // Promoted names for this platform: the creative group's list itself, inside
    // file_Data_Loaded; absent until first needed.
    std::shared_ptr<std::vector<std::string>> targeted_Apps;
    std::string newGame;

    // --- loading
    void InitRemoteSettings();
    void InitCreativeGroup();
    void InitAllAppsData();
    lapline::Task LoadFile(std::string url, std::string filename);
    // "AppRemoteSettings" for the remote settings, empty text for the two others, nothing
    // after a failure; no caller uses the result.
    std::optional<std::string> ReadDataFiles(const std::string& text, const std::string& filename);
    std::optional<RemoteSettings_Quill> GetRemoteSettings();
    std::shared_ptr<Quill_Data> GetData_Quill();
    std::string GetGameName() const;

    // --- presentation
    void GetTargetedAdsList();
    bool IsAdValid(int index_);
    void UpdateTemplateForNextAd();
    void CacheIconAd();
    void CacheAllAds();
    lapline::Task LoadImage(AppData_Struct gameId);
    std::optional<Ad_Details_Loaded> GetIconGameAd();
    void ShowNewGameAd();
    std::string GetRateGameLink();

    // Settings-store keys.
    static constexpr char kLastAdLoaded[] = "lastAdLoaded_Quill";
    // A creative is kept no larger a side: the card draws it 108 px high at the 1920x1080
    // reference, so this stays sharp on screens over twice that size. Seven of them at most
    // (the cache, one more, and the last one downloaded) stay far below 16 MB of pixels.
    static constexpr int kMaxCreativeSide = 256;
    // Creative downloads under way.
    int downloadsInFlight() const;

protected:
    void onEnable() override;

private:
    // The first app of file_Data_Loaded with exactly this name.
    const AppData_Struct* findApp(const std::string& name) const;

    // Shared with the download tasks, which may end after the component.
    std::shared_ptr<int> creativesInFlight_ = std::make_shared<int>(0);
};

// The store link of an app for the running platform: the iOS store's on iPhone, the
// Android store's everywhere else.
const std::string& storeLinkFor(const AppData_Struct& app);

}  // namespace QuillPromo
