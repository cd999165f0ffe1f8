#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/QuillData.h"
#include "crosspromo/Quill_Settings.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "sdk/singletons/Singleton.h"

namespace QuillPromo {

// The game side of the cross-promotion: copies the ad-unit identifiers of the remote
// settings into the settings store, stores this game's own store link for the rate prompt,
// then activates the ads object. On the first launch of a device it waits for this run's
// downloads; later launches take the identifiers from the cache file at once.
class Quill_Ads : public TovarnSDKSlim::Singleton<Quill_Ads> {
public:
    // --- fields, in declaration order
    lapline::Ref<Quill_Settings> Quill_Settings_instance;
    lapline::Ref<lapline::SceneObject> adsManager;  // inactive until the identifiers are stored
    RemoteSettings_Quill remote_set_;
    RemoteSettings_Quill data;
    std::shared_ptr<const lapline::Texture> texture2D;
    std::string gameName;
    std::string gameStoreLink;
    std::shared_ptr<const lapline::Sprite> gamePlayStoreIcon;
    bool isAdLoaded = false;
    int currentAdIndex = 0;
    std::vector<std::string> targeted_Apps;

    static constexpr char kInitialized[] = "Initiilzed";
    static constexpr char kCacheFileName[] = "Quill_SettingsFile.quill";

    // --- the cache file: "/Quill_SettingsFile.quill" in the persistent data folder
    static std::filesystem::path CacheFilePath();
    // False, with the reason logged, when the file cannot be written; an old file then stays.
    static bool SaveQuill_DataFile(const Quill_Data& data);
    // Nothing when there is no cache file or it does not hold a Quill_Data.
    static std::shared_ptr<Quill_Data> GetData();

    lapline::Task LoadData();
    // The identifiers and "RateURL" into the settings store; false when there are no remote
    // settings to copy (then nothing is stored).
    bool GetRemoteSettings();
    bool GetRemoteValues();
    void ShowNewGameAd();
    void OpenByFunction();

protected:
    void onFirstFrame() override;

private:
    void activateAds();
};

}  // namespace QuillPromo
