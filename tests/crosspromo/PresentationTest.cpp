#include <algorithm>

#include "PromoFixture.h"
#include "engine/core/Quote.h"
#include "engine/net/WebRequests.h"

namespace crosspromo_test {
namespace {

// Quill_Settings with the data of an earlier chain in place: its own chain finds nothing on
// the server and ends, and file_Data_Loaded is set by the test.
class PresentationTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        object = &world.createObject("QuillManager");
        settings = &object->addComponent<Quill_Settings>();
        runUntil(world, [&] { return settings->isInitializing == "false"; });
        server.answer("/img/a.png", png());
        server.answer("/img/b.png", png());
        server.answer("/img/c.png", png());
    }
    static test::LoopbackServer::Answer png() {
        const auto bytes = test::encodePng(8, 4);
        return {200, std::string(bytes.begin(), bytes.end()), "image/png"};
    }

    // This game and three promoted apps A, B and C with one creative each.
    void loadThreeApps() {
        Quill_Data data;
        data.appsList.gameList = {
            {"Lapline",
             "https://play.google.com/store/apps/details?id=com.example.lapline&hl=en",
             "https://apps.apple.com/app/id1",
             {}},
            {"A",
             "https://play.example/a",
             "itms-apps://ios.example/a",
             {server.url("/img/a.png")}},
            {"B",
             "https://play.example/b",
             "itms-apps://ios.example/b",
             {server.url("/img/b.png")}},
            {"C",
             "https://play.example/c",
             "itms-apps://ios.example/c",
             {server.url("/img/c.png")}},
        };
        data.creativeGroup.appNames_GP = {"A", "Lapline", "B", "C"};
        data.creativeGroup.appNames_IOS = {"C", "Lapline"};
        settings->file_Data_Loaded = std::make_shared<Quill_Data>(data);
    }
    // Creative requests the server got.
    std::vector<std::string> imageRequests() const {
        std::vector<std::string> images;
        for (const auto& p : server.paths()) {
            if (p.starts_with("/img/"))
                images.push_back(p);
        }
        return images;
    }
    bool cacheHolds(size_t count) {
        return runUntil(world, [&] { return settings->iconCached_Ads.size() >= count; });
    }
    std::int32_t position() { return prefs::getInt(Quill_Settings::kLastAdLoaded, -1); }

    SceneObject* object = nullptr;
    Quill_Settings* settings = nullptr;
};

TEST_F(PresentationTest, TheTargetedListDropsThisGameAndNamesTheNewGame) {
    loadThreeApps();
    settings->GetTargetedAdsList();
    ASSERT_TRUE(settings->targeted_Apps);
    EXPECT_EQ(*settings->targeted_Apps, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(settings->newGame, "A");
    // The loaded record itself changed.
    EXPECT_EQ(settings->file_Data_Loaded->creativeGroup.appNames_GP, *settings->targeted_Apps);

    device::setPlatform("IPhonePlayer");
    loadThreeApps();
    settings->GetTargetedAdsList();
    EXPECT_EQ(*settings->targeted_Apps, (std::vector<std::string>{"C"}));
    EXPECT_EQ(settings->newGame, "C");
}

TEST_F(PresentationTest, TheRotationCachesTheAppAtTheStoredPosition) {
    loadThreeApps();
    prefs::setInt(Quill_Settings::kLastAdLoaded, 2);
    settings->CacheIconAd();
    EXPECT_TRUE(log.contains("targeted_Apps is null initializing again wait..."));
    EXPECT_EQ(position(), 0);
    ASSERT_TRUE(cacheHolds(1));
    const Ad_Details_Loaded& ad = settings->iconCached_Ads[0];
    EXPECT_EQ(ad.label, "C");
    EXPECT_EQ(ad.appURL, "https://play.example/c");
    ASSERT_TRUE(ad.texture);
    EXPECT_EQ(ad.texture->width, 8);
    EXPECT_EQ(ad.texture->height, 4);
    EXPECT_EQ(settings->texture_, ad.texture);
}

TEST_F(PresentationTest, AStoredPositionPastTheListStartsOver) {
    loadThreeApps();
    prefs::setInt(Quill_Settings::kLastAdLoaded, 7);
    settings->CacheIconAd();
    EXPECT_EQ(position(), 1);
    ASSERT_TRUE(cacheHolds(1));
    EXPECT_EQ(settings->iconCached_Ads[0].label, "A");
}

TEST_F(PresentationTest, OnIPhoneTheIosListAndLinkAreUsed) {
    device::setPlatform("IPhonePlayer");
    loadThreeApps();
    settings->CacheIconAd();
    ASSERT_TRUE(cacheHolds(1));
    EXPECT_EQ(settings->iconCached_Ads[0].label, "C");
    EXPECT_EQ(settings->iconCached_Ads[0].appURL, "itms-apps://ios.example/c");
}

TEST_F(PresentationTest, AppsWithoutARecordOrCreativesAreSkippedAndTheRotationMovesOn) {
    loadThreeApps();
    auto& data = *settings->file_Data_Loaded;
    data.creativeGroup.appNames_GP = {"Unknown", "B", "C"};
    data.appsList.gameList[2].imageUrls.clear();  // B
    settings->CacheIconAd();                      // Unknown: no record
    settings->CacheIconAd();                      // B: no creative
    EXPECT_EQ(position(), 2);
    runFrames(world, 30);
    EXPECT_TRUE(imageRequests().empty());
    settings->CacheIconAd();  // C
    EXPECT_EQ(position(), 0);
    ASSERT_TRUE(cacheHolds(1));
    EXPECT_EQ(imageRequests(), std::vector<std::string>{"/img/c.png"});
}

TEST_F(PresentationTest, AnAppWithOneCreativeAlwaysGetsIt) {
    loadThreeApps();
    settings->file_Data_Loaded->creativeGroup.appNames_GP = {"A"};
    for (int i = 0; i < 5; ++i)
        settings->CacheIconAd();
    ASSERT_TRUE(cacheHolds(5));
    EXPECT_EQ(imageRequests(), std::vector<std::string>(5, "/img/a.png"));
}

TEST_F(PresentationTest, BadCreativesOnlyLeaveTheirError) {
    const auto oversized = test::encodePng(4097, 1);
    server.answer("/img/big.png",
                  {200, std::string(oversized.begin(), oversized.end()), "image/png"});
    server.answer("/img/text.png", {200, "not an image", "image/png"});
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"/img/missing.png", "Could not download creative HTTP/1.1 404 Not Found"},
        {"/img/text.png", "Texture is null"},
        {"/img/big.png", "Texture is null"},
    };
    for (const auto& c : cases) {
        loadThreeApps();
        settings->targeted_Apps = nullptr;
        settings->file_Data_Loaded->appsList.gameList[1].imageUrls = {server.url(c.path)};
        settings->file_Data_Loaded->creativeGroup.appNames_GP = {"A"};
        settings->error_.clear();
        settings->CacheIconAd();
        EXPECT_TRUE(runUntil(world, [&] { return !settings->error_.empty(); })) << c.path;
        EXPECT_EQ(settings->error_, c.error);
        EXPECT_TRUE(settings->iconCached_Ads.empty());
    }
}

// A server that never answers: a download under way counts against the limit, so the loop
// does not start one every 3 s for as long as the game runs.
TEST_F(PresentationTest, DownloadsUnderWayCountAgainstTheLimit) {
    // As in a window: game time runs on while the downloads hang. (Headless, the frame due to
    // see a download waits for it, so no second one could start meanwhile.)
    world.setOutsideClock(OutsideClock::Wall);
    const test::StalledServer stalled;
    loadThreeApps();
    for (auto& app : settings->file_Data_Loaded->appsList.gameList)
        app.imageUrls = {stalled.url("/img/slow.png")};
    const auto before = net::WebRequests::startedInProcess();
    settings->CacheAllAds();
    const float start = world.time().gameTime;
    int most = 0;
    while (world.time().gameTime < start + 60) {
        world.runFrame(kFrame);
        most = std::max(most, settings->downloadsInFlight());
    }
    // (A download that timed out in the wall-clock second the net settings allow is replaced.)
    EXPECT_EQ(most, settings->maxLimit_IconCached_Ads + 1);
    EXPECT_GE(net::WebRequests::startedInProcess() - before, 6u);
    EXPECT_TRUE(settings->iconCached_Ads.empty());
}

// Whatever size the server sends, a creative is kept at about the size the card draws it.
TEST_F(PresentationTest, AHugeCreativeIsKeptAtTheSizeItIsDrawn) {
    const auto huge = test::encodePng(4096, 2048);
    server.answer("/img/a.png", {200, std::string(huge.begin(), huge.end()), "image/png"});
    loadThreeApps();
    settings->file_Data_Loaded->creativeGroup.appNames_GP = {"A"};
    settings->CacheIconAd();
    ASSERT_TRUE(cacheHolds(1));
    const auto& kept = *settings->iconCached_Ads[0].texture;
    EXPECT_EQ(kept.width, Quill_Settings::kMaxCreativeSide);
    EXPECT_EQ(kept.height, Quill_Settings::kMaxCreativeSide / 2);
    EXPECT_EQ(kept.pixels.size(), static_cast<size_t>(kept.width) * kept.height * 4);
    EXPECT_EQ(settings->texture_, settings->iconCached_Ads[0].texture);
}

TEST_F(PresentationTest, TheRefillLoopChecksEveryThreeSecondsUntilSixAreCached) {
    loadThreeApps();
    const Ad_Details_Loaded cached{"X", "play-x", nullptr};
    settings->iconCached_Ads.assign(5, cached);
    const float start = world.time().gameTime;
    auto runUntilTime = [&](float t) {
        while (world.time().gameTime < start + t)
            world.runFrame(kFrame);
    };
    settings->CacheAllAds();  // five: one more download
    EXPECT_EQ(position(), 1);
    ASSERT_TRUE(cacheHolds(6));
    runUntilTime(3.1f);  // six: no download, and the next check ten seconds later
    EXPECT_EQ(position(), 1);
    settings->iconCached_Ads.resize(4, cached);
    runUntilTime(12.9f);
    EXPECT_EQ(position(), 1);
    runUntilTime(13.1f);
    EXPECT_EQ(position(), 2);
}

TEST_F(PresentationTest, WithNoOtherAppNothingIsCachedAndTheLoopGoesOn) {
    loadThreeApps();
    settings->file_Data_Loaded->creativeGroup.appNames_GP = {"Lapline"};
    settings->CacheAllAds();
    EXPECT_FALSE(settings->IsAdValid(0));
    EXPECT_EQ(settings->newGame, "");
    while (world.time().gameTime < 7)
        world.runFrame(kFrame);
    EXPECT_TRUE(imageRequests().empty());
    EXPECT_TRUE(settings->isInvoking("CacheAllAds"));
}

TEST_F(PresentationTest, IconAdsAreHandedOutOnceOldestFirst) {
    settings->iconCached_Ads = {{"first", "1", nullptr}, {"second", "2", nullptr}};
    EXPECT_EQ(settings->GetIconGameAd()->label, "first");
    EXPECT_EQ(settings->GetIconGameAd()->label, "second");
    EXPECT_FALSE(settings->GetIconGameAd());
}

TEST_F(PresentationTest, TheNewGameAdOpensItsStorePageForThePlatform) {
    loadThreeApps();
    settings->GetTargetedAdsList();
    settings->ShowNewGameAd();
    device::setPlatform("IPhonePlayer");
    settings->ShowNewGameAd();
    settings->newGame = "Unknown";
    settings->ShowNewGameAd();
    settings->newGame = "";
    settings->ShowNewGameAd();
    EXPECT_EQ(device::openedUrls(),
              (std::vector<std::string>{"https://play.example/a", "itms-apps://ios.example/a"}));
}

// The records come from the network: a link in them is opened only with a store link's scheme.
TEST_F(PresentationTest, ALinkThatIsNotAStoreLinkIsNeverOpened) {
    loadThreeApps();
    settings->GetTargetedAdsList();
    auto& apps = settings->file_Data_Loaded->appsList.gameList;
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end",
                             "/etc/passwd", "HTTPS://play.example/a", "MARKET://details?id=a"}) {
        apps[1].playStoreLink = link;
        LogCapture log;
        device::clearOpenedUrls();
        settings->ShowNewGameAd();
        const bool storeLink = std::string(link).find("://play") != std::string::npos ||
                               std::string(link).starts_with("MARKET");
        EXPECT_EQ(device::openedUrls().size(), storeLink ? 1u : 0u) << link;
        EXPECT_EQ(log.contains(LogLevel::Warning,
                               "Quill_Settings.ShowNewGameAd: not opening " + quote(link) +
                                   ": only https, http, market and itms-apps links are opened"),
                  !storeLink)
            << link;
    }
}

TEST_F(PresentationTest, TheRateLinkIsThisGamesStorePage) {
    loadThreeApps();
    EXPECT_EQ(settings->GetRateGameLink(),
              "https://play.google.com/store/apps/details?id=com.example.lapline&hl=en");
    device::setPlatform("IPhonePlayer");
    EXPECT_EQ(settings->GetRateGameLink(), "https://apps.apple.com/app/id1");
    // The record's link as it stands, even when it is empty.
    const std::string link = settings->file_Data_Loaded->appsList.gameList[0].appStoreLink;
    settings->file_Data_Loaded->appsList.gameList[0].appStoreLink = "";
    EXPECT_EQ(settings->GetRateGameLink(), "");
    settings->file_Data_Loaded->appsList.gameList[0].appStoreLink = link;
    // Without a record of this game: its page by its store id.
    settings->file_Data_Loaded->appsList.gameList.erase(
        settings->file_Data_Loaded->appsList.gameList.begin());
    EXPECT_EQ(settings->GetRateGameLink(), "https://apps.apple.com/app/id1000000001");
    device::setPlatform("Android");
    EXPECT_EQ(settings->GetRateGameLink(), "market://details?id=com.example.lapline");
    settings->file_Data_Loaded = nullptr;
    EXPECT_EQ(settings->GetRateGameLink(), "market://details?id=com.example.lapline");
}

}  // namespace
}  // namespace crosspromo_test
