// The loading side of Quill_Settings: the download chain and the cache file.
#include "crosspromo/Quill_Settings.h"

#include <algorithm>

#include "crosspromo/Quill_Ads.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/WebRequests.h"

namespace QuillPromo {

using namespace lapline;

void Quill_Settings::onEnable() {
    quill_Settings_ = Quill_Settings_Data::Load();
    InitRemoteSettings();
}

void Quill_Settings::InitRemoteSettings() {
    isInitialized = false;
    if (!quill_Settings_) {
        log::error("Quill_Settings: the settings asset \"" +
                   std::string(Quill_Settings_Data::kResourceName) +
                   "\" is missing from the resources; nothing is downloaded");
        return;
    }
    if (quill_Settings_->gameName.empty()) {
        log::error("Game Name Is missing");
        return;
    }
    std::string fileName = quill_Settings_->gameName;
    std::replace(fileName.begin(), fileName.end(), ' ', '_');
    startTask(
        LoadFile(quill_Settings_->urlRemoteSettings + fileName + ".txt", "AppRemoteSettings"));
}

void Quill_Settings::InitCreativeGroup() {
    startTask(LoadFile(quill_Settings_->urlCreativesGroups +
                           quill_Data_.remoteSettings_Quill.creativeGroup + ".txt",
                       "CreativeGroup"));
}

void Quill_Settings::InitAllAppsData() {
    startTask(LoadFile(quill_Settings_->urlllApps, "AppsList"));
}

Task Quill_Settings::LoadFile(std::string url, std::string filename) {
    net::WebRequest request = net::WebRequests::of(world()).get(url, net::kMaxTextBytes);
    co_await net::waitFor(request);
    if (!request.succeeded()) {
        error_ = "Could not download file: " + filename + request.error();
        isInitializing = "false";
        log::info(error_);
        co_return;
    }
    ReadDataFiles(request.text(), filename);
}

std::optional<std::string> Quill_Settings::ReadDataFiles(const std::string& text,
                                                         const std::string& filename) {
    auto failed = [this]() -> std::optional<std::string> {
        error_ = "Could not parse config file";
        log::info("Could not parse config file");
        isInitializing = "false";
        return std::nullopt;
    };
    if (filename == "AppRemoteSettings") {
        auto settings = json_record::parse<RemoteSettings_Quill>(text);
        if (!settings)
            return failed();
        quill_Data_.remoteSettings_Quill = std::move(*settings);
        InitCreativeGroup();
        return "AppRemoteSettings";
    }
    if (filename == "CreativeGroup") {
        auto group = json_record::parse<CreativeGroup>(text);
        if (!group)
            return failed();
        quill_Data_.creativeGroup = std::move(*group);
        error_ = "CreativeGroups";
        InitAllAppsData();
        return std::string();
    }
    if (filename == "AppsList") {
        auto apps = json_record::parse<AppsList>(text);
        if (!apps)
            return failed();
        quill_Data_.appsList = std::move(*apps);
        error_ = "AppsList";
        if (!Quill_Ads::SaveQuill_DataFile(quill_Data_))
            return failed();
        file_Data_Loaded = Quill_Ads::GetData();
        if (!file_Data_Loaded)
            return failed();
        CacheAllAds();
        isInitialized = true;
        isInitializing = "true";
        return std::string();
    }
    return std::string();
}

std::optional<RemoteSettings_Quill> Quill_Settings::GetRemoteSettings() {
    if (isInitialized && file_Data_Loaded)
        return file_Data_Loaded->remoteSettings_Quill;
    file_Data_Loaded = Quill_Ads::GetData();
    if (file_Data_Loaded)
        return file_Data_Loaded->remoteSettings_Quill;
    log::info("Quill SDK not initialize");
    return std::nullopt;
}

std::shared_ptr<Quill_Data> Quill_Settings::GetData_Quill() {
    return Quill_Ads::GetData();
}

std::string Quill_Settings::GetGameName() const {
    return quill_Settings_ ? quill_Settings_->gameName : std::string();
}

}  // namespace QuillPromo
