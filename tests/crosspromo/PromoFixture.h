#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "CacheFixture.h"
#include "ads/AdsManager.h"
#include "crosspromo/QuillCacheFile.h"
#include "crosspromo/Quill_Ads.h"
#include "crosspromo/Quill_Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/files/Folders.h"
#include "engine/files/SettingsAsset.h"
#include "engine/image/ImageFiles.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/AnalyticsClients.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace crosspromo_test {

using namespace lapline;
using namespace QuillPromo;
using namespace std::chrono_literals;

inline constexpr float kFrame = 1.0f / 60.0f;

// The three files' addresses on the maker's server.
inline constexpr char kRemoteSettingsPath[] = "/wp-content/appsremotesettings/Lapline.txt";
inline constexpr char kCreativeGroupPath[] = "/wp-content/creatives/racing_group.txt";
inline constexpr char kAppsListPath[] = "/wp-content/AppsList.txt";

// The cross-promotion manager as the start scene holds it: an inactive object with the
// loading and the game-side components, and below it the inactive ads object.
struct Manager {
    SceneObject* object = nullptr;
    Quill_Settings* settings = nullptr;
    Quill_Ads* ads = nullptr;
    SceneObject* adsObject = nullptr;
};

inline Manager addManager(World& world) {
    Manager m;
    m.object = &world.createObject("QuillManager");
    m.object->setActive(false);
    m.settings = &m.object->addComponent<Quill_Settings>();
    m.ads = &m.object->addComponent<Quill_Ads>();
    m.ads->Quill_Settings_instance = m.settings;
    m.ads->DontDestroyLoad = true;
    m.adsObject = &world.createObject("AdsManager");
    m.adsObject->transform().setParent(&m.object->transform(), false);
    m.adsObject->setActive(false);
    m.adsObject->addComponent<AdsManager>();
    m.ads->adsManager = m.adsObject;
    return m;
}

// A temporary application data folder whose settings point at a loopback server, a clean
// store and cache, and the Android platform.
class PromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders::setAppData(content.path());
        writeContent("config/net.json",
                     R"({"connectTimeoutSeconds": 1, "totalTimeoutSeconds": 1})");
        pointAt(server.url());
        setGameName("Lapline");
        prefs::deleteAll();
        std::filesystem::remove(Quill_Ads::CacheFilePath());
        device::setPlatform("Android");
        device::setHeadless(true);
        device::clearOpenedUrls();
        services::AnalyticsSettings analytics;
        analytics.GooglePlayId = "com.example.lapline";
        analytics.AppStoreId = "id1000000001";
        services::resetAnalyticsClients(analytics);
    }
    void TearDown() override {
        settingsAssets::unloadAll();
        folders::reset();
    }

    void writeContent(const std::string& name, const std::string& text) {
        const auto path = content.path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The maker's server base address; the settings asset is read again on next use.
    void pointAt(const std::string& base) {
        writeContent("config/crosspromo.json", R"({"serverBaseUrl": ")" + base + R"("})");
        settingsAssets::unloadAll();
    }
    void setGameName(const std::string& name) {
        writeContent(
            "resources/Quill_Settings.json",
            R"({"type": "QuillPromo.Quill_Settings_Data", "gameName": ")" + name + R"("})");
        settingsAssets::unloadAll();
    }

    // The fixture's graph with its creatives on the loopback server.
    Quill_Data servedGraph() const {
        Quill_Data data = fixtureGraph();
        auto& apps = data.appsList.gameList;
        for (size_t a = 0; a < apps.size(); ++a) {
            for (size_t k = 0; k < apps[a].imageUrls.size(); ++k)
                apps[a].imageUrls[k] =
                    server.url("/img/" + std::to_string(a) + "/" + std::to_string(k) + ".png");
        }
        return data;
    }
    // Serves the three files and every creative of the graph.
    void serve(const Quill_Data& data) {
        server.answer(kRemoteSettingsPath, json_record::toJson(data.remoteSettings_Quill).dump());
        server.answer(kCreativeGroupPath, json_record::toJson(data.creativeGroup).dump());
        server.answer(kAppsListPath, json_record::toJson(data.appsList).dump());
        for (const auto& app : data.appsList.gameList) {
            for (const auto& url : app.imageUrls)
                servePng(url.substr(server.url().size()), 8, 4);
        }
    }
    void servePng(const std::string& path, int width, int height) {
        const auto bytes = test::encodePng(width, height);
        server.answer(path, {200, std::string(bytes.begin(), bytes.end()), "image/png"});
    }

    // Frames a millisecond of wall time apart, so the server threads can answer, until done().
    bool runUntil(World& w, const std::function<bool()>& done, std::chrono::seconds limit = 5s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            w.runFrame(kFrame);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void runFrames(World& w, int frames) {
        for (int i = 0; i < frames; ++i)
            w.runFrame(kFrame);
    }

    test::LoopbackServer server;  // outlives every world, whose web client holds its connections
    test::TempDir content;
    LogCapture log;
    World world;
};

}  // namespace crosspromo_test
