#include "PromoFixture.h"
#include "sdk/singletons/Constants.h"

namespace crosspromo_test {
namespace {

using TovarnSDKSlim::Constants;

class ChainTest : public PromoTest {};

TEST_F(ChainTest, NothingIsRequestedWhileTheManagerIsInactive) {
    serve(servedGraph());
    addManager(world);
    runFrames(world, 60);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(ChainTest, AFirstLaunchDownloadsCachesAndThenStartsTheAds) {
    const Quill_Data data = servedGraph();
    serve(data);
    Manager m = addManager(world);
    m.object->setActive(true);
    world.runFrame(kFrame);
    EXPECT_FALSE(m.adsObject->activeSelf());
    EXPECT_EQ(prefs::getInt(Quill_Ads::kInitialized, 0), 0);

    ASSERT_TRUE(runUntil(world, [&] { return m.adsObject->activeSelf(); }));
    const auto paths = server.paths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 3),
              (std::vector<std::string>{kRemoteSettingsPath, kCreativeGroupPath, kAppsListPath}));
    EXPECT_TRUE(m.settings->isInitialized);
    EXPECT_EQ(m.settings->isInitializing, "true");
    EXPECT_EQ(m.settings->error_, "AppsList");
    EXPECT_EQ(readCacheFile(Quill_Ads::CacheFilePath()), data);
    EXPECT_EQ(prefs::getInt(Quill_Ads::kInitialized, 0), 1);
    EXPECT_TRUE(AdsManager::instance);

    const RemoteSettings_Quill& r = data.remoteSettings_Quill;
    const std::pair<const char*, std::string> stored[] = {
        {Constants::AndriodAppId, r.admobGPAppID},
        {Constants::IosAppId, r.admobIOSAppID},
        {Constants::AndriodBanner, r.admobGPBanner},
        {Constants::IosBanner, r.admobIOSBanner},
        {Constants::AndriodInterstitial, r.admobGPInterstitial},
        {Constants::IosInterstitial, r.admobIOSInterstitial},
        {Constants::AndroidRewarded, r.admobGPRewarded},
        {Constants::IosRewarded, r.admobIOSRewarded},
        {Constants::Andriod_UAds, r.engineAdsGP},
        {Constants::Ios_UAds, r.engineAdsIOS},
        {Constants::RateURL, data.appsList.gameList[0].playStoreLink},
    };
    for (const auto& [key, value] : stored)
        EXPECT_EQ(prefs::getString(key, "unset"), value) << key;
    // The icon cache started with the chain: the first creative is on its way or in.
    ASSERT_TRUE(runUntil(world, [&] { return !m.settings->iconCached_Ads.empty(); }));
    EXPECT_EQ(m.settings->iconCached_Ads[0].label, "Harbour Drift");
}

// One run of the chain in a world of its own, after `prepare`; what it left.
struct ChainEnd {
    std::string error;
    std::string isInitializing;
    bool adsActive;
    bool cacheWritten;
};

class ChainFailureTest : public PromoTest {
protected:
    ChainEnd runChain() {
        World w;
        Manager m = addManager(w);
        m.object->setActive(true);
        EXPECT_TRUE(runUntil(w, [&] { return m.settings->isInitializing != "none"; }));
        runFrames(w, 30);
        EXPECT_FALSE(m.settings->isInitialized);
        EXPECT_EQ(prefs::getInt(Quill_Ads::kInitialized, 0), 0);
        return {m.settings->error_, m.settings->isInitializing, m.adsObject->activeSelf(),
                std::filesystem::exists(Quill_Ads::CacheFilePath())};
    }
};

TEST_F(ChainFailureTest, ADownloadFailureStopsTheChainWithTheRequestsError) {
    test::StalledServer stalled;
    const Quill_Data data = servedGraph();
    const std::string tooLarge(net::kMaxTextBytes + 1, ' ');
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::string error;
    } cases[] = {
        {"404",
         [&] {
             server.answer(kRemoteSettingsPath, {404, ""});
         },
         "Could not download file: AppRemoteSettingsHTTP/1.1 404 Not Found"},
        {"500",
         [&] {
             server.answer(kCreativeGroupPath, {500, ""});
         },
         "Could not download file: CreativeGroupHTTP/1.1 500 Internal Server Error"},
        {"too large", [&] { server.answer(kAppsListPath, tooLarge); },
         "Could not download file: AppsListResponse body larger than 1048576 bytes"},
        {"server down", [&] { pointAt(test::closedPortUrl()); },
         "Could not download file: AppRemoteSettingsCouldn't connect to server"},
        {"stalled", [&] { pointAt(stalled.url()); },
         "Could not download file: AppRemoteSettingsTimeout was reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pointAt(server.url());
        serve(data);
        c.prepare();
        log.clear();
        const ChainEnd end = runChain();
        EXPECT_EQ(end.error, c.error);
        EXPECT_EQ(end.isInitializing, "false");
        EXPECT_FALSE(end.adsActive);
        EXPECT_FALSE(end.cacheWritten);
        EXPECT_TRUE(log.contains(LogLevel::Info, c.error));
    }
}

TEST_F(ChainFailureTest, AFileThatDoesNotParseStopsTheChain) {
    const Quill_Data data = servedGraph();
    const struct {
        const char* what;
        const char* path;
        const char* body;
    } cases[] = {
        {"garbage", kRemoteSettingsPath, "\x89PNG not json"},
        {"not an object", kRemoteSettingsPath, "[1, 2, 3]"},
        {"wrong type", kCreativeGroupPath, R"({"appNames_GP": "Harbour Drift"})"},
        {"wrong type inside", kAppsListPath, R"({"gameList": [{"name": "A", "imageUrls": [1]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(data);
        server.answer(c.path, c.body);
        log.clear();
        const ChainEnd end = runChain();
        EXPECT_EQ(end.error, "Could not parse config file");
        EXPECT_EQ(end.isInitializing, "false");
        EXPECT_FALSE(end.adsActive);
        EXPECT_FALSE(end.cacheWritten);
        EXPECT_TRUE(log.contains(LogLevel::Info, "Could not parse config file"));
    }
}

TEST_F(ChainTest, MissingMembersKeepTheirDefaults) {
    Quill_Data data = servedGraph();
    serve(data);
    // No banner ids and no creative group: the group file is then ".txt" of the folder.
    server.answer(kRemoteSettingsPath, R"({"admobGPAppID": "app-id", "unknown": [1, {}]})");
    server.answer("/wp-content/creatives/.txt", json_record::toJson(data.creativeGroup).dump());
    Manager m = addManager(world);
    m.object->setActive(true);
    ASSERT_TRUE(runUntil(world, [&] { return m.adsObject->activeSelf(); }));
    EXPECT_EQ(prefs::getString(Constants::AndriodAppId, "unset"), "app-id");
    EXPECT_EQ(prefs::getString(Constants::AndriodBanner, "unset"), "");
    EXPECT_EQ(prefs::getString(Constants::AndroidRewarded, "unset"), "");
}

TEST_F(ChainTest, TheGameNameNamesTheRemoteSettingsFile) {
    setGameName("Lap Line");
    serve(servedGraph());
    Manager m = addManager(world);
    m.object->setActive(true);
    runUntil(world, [&] { return m.settings->isInitializing != "none"; });
    ASSERT_FALSE(server.paths().empty());
    EXPECT_EQ(server.paths()[0], "/wp-content/appsremotesettings/Lap_Line.txt");
}

TEST_F(ChainTest, AnEmptyGameNameDownloadsNothing) {
    setGameName("");
    serve(servedGraph());
    Manager m = addManager(world);
    m.object->setActive(true);
    runFrames(world, 30);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Game Name Is missing"));
    EXPECT_EQ(server.requests(), 0);
    EXPECT_FALSE(m.adsObject->activeSelf());
}

TEST_F(ChainTest, AFirstLaunchOfflineStartsNoAds) {
    pointAt(test::closedPortUrl());
    Manager m = addManager(world);
    m.object->setActive(true);
    ASSERT_TRUE(runUntil(world, [&] { return m.settings->isInitializing == "false"; }));
    runFrames(world, 120);
    EXPECT_FALSE(m.adsObject->activeSelf());
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_EQ(prefs::getInt(Quill_Ads::kInitialized, 0), 0);
}

TEST_F(ChainTest, TheRateLinkIsStoredAsThisGamesRecordGivesItEmptyToo) {
    Quill_Data data = fixtureGraph();
    data.appsList.gameList[0].playStoreLink = "";
    ASSERT_TRUE(writeCacheFile(Quill_Ads::CacheFilePath(), data));
    prefs::setInt(Quill_Ads::kInitialized, 1);
    prefs::setString(Constants::RateURL, "market://details?id=an.old.link");
    pointAt(test::closedPortUrl());
    Manager m = addManager(world);
    m.object->setActive(true);
    world.runFrame(kFrame);
    EXPECT_EQ(prefs::getString(Constants::RateURL, "unset"), "");
}

TEST_F(ChainTest, ALaterLaunchOfflineTakesTheIdentifiersFromTheCacheAtOnce) {
    ASSERT_TRUE(writeCacheFile(Quill_Ads::CacheFilePath(), fixtureGraph()));
    prefs::setInt(Quill_Ads::kInitialized, 1);
    pointAt(test::closedPortUrl());
    Manager m = addManager(world);
    m.object->setActive(true);
    world.runFrame(kFrame);
    EXPECT_TRUE(m.adsObject->activeSelf());
    EXPECT_EQ(prefs::getString(Constants::AndriodBanner, "unset"),
              fixtureGraph().remoteSettings_Quill.admobGPBanner);
    EXPECT_EQ(prefs::getString(Constants::RateURL, "unset"),
              fixtureGraph().appsList.gameList[0].playStoreLink);

    ASSERT_TRUE(runUntil(world, [&] { return m.settings->isInitializing == "false"; }));
    runFrames(world, 240);
    EXPECT_FALSE(m.settings->isInitialized);
    EXPECT_TRUE(m.settings->iconCached_Ads.empty());
    m.ads->ShowNewGameAd();
    EXPECT_TRUE(device::openedUrls().empty());
}

TEST_F(ChainTest, ALaterLaunchWithoutACacheWaitsForThisRunsDownloads) {
    prefs::setInt(Quill_Ads::kInitialized, 1);
    serve(servedGraph());
    Manager m = addManager(world);
    m.object->setActive(true);
    world.runFrame(kFrame);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Quill SDK not initialize"));
    EXPECT_FALSE(m.adsObject->activeSelf());
    EXPECT_EQ(prefs::getString(Constants::AndriodBanner, "unset"), "unset");
    ASSERT_TRUE(runUntil(world, [&] { return m.adsObject->activeSelf(); }));
    EXPECT_EQ(prefs::getString(Constants::AndriodBanner, "unset"),
              servedGraph().remoteSettings_Quill.admobGPBanner);
}

TEST_F(ChainTest, ALaterLaunchRewritesTheCacheFromThisRunsDownloads) {
    Quill_Data old = fixtureGraph();
    old.remoteSettings_Quill.admobGPBanner = "old-banner";
    ASSERT_TRUE(writeCacheFile(Quill_Ads::CacheFilePath(), old));
    prefs::setInt(Quill_Ads::kInitialized, 1);
    const Quill_Data fresh = servedGraph();
    serve(fresh);
    Manager m = addManager(world);
    m.object->setActive(true);
    world.runFrame(kFrame);
    EXPECT_EQ(prefs::getString(Constants::AndriodBanner, "unset"), "old-banner");
    ASSERT_TRUE(runUntil(world, [&] { return m.settings->isInitialized; }));
    EXPECT_EQ(readCacheFile(Quill_Ads::CacheFilePath()), fresh);
    // The identifiers changed on the server reach the ads on the next launch.
    EXPECT_EQ(prefs::getString(Constants::AndriodBanner, "unset"), "old-banner");
}

}  // namespace
}  // namespace crosspromo_test
