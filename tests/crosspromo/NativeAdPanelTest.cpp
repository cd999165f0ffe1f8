#include "PromoFixture.h"
#include "crosspromo/GameId.h"
#include "crosspromo/SetNativeAd.h"

namespace crosspromo_test {
namespace {

using TovarnSDKSlim::GameId;
using TovarnSDKSlim::SetNativeAd;

constexpr char kHarbourLink[] =
    "https://play.google.com/store/apps/details?id=com.example.harbourdrift&hl=en";

// A native-ad panel as the scenes build it: the panel, and below it the ad with its icon and
// name.
SetNativeAd& addPanel(World& w, const std::string& name) {
    SceneObject& panel = w.createObject(name);
    panel.setActive(false);
    SceneObject& holder = w.createObject("AdHolder");
    holder.transform().setParent(&panel.transform(), false);
    SceneObject& icon = w.createObject("Icon");
    icon.transform().setParent(&holder.transform(), false);
    SceneObject& label = w.createObject("Name");
    label.transform().setParent(&holder.transform(), false);
    SetNativeAd& ad = panel.addComponent<SetNativeAd>();
    ad.adHolder = &holder.transform();
    ad.productIcon = &icon.addComponent<Image>();
    ad.productName = &label.addComponent<TextLabel>();
    return ad;
}

Ad_Details_Loaded iconAd(const std::string& label, const std::string& link) {
    return {label, link, std::make_shared<Texture>(8, 4)};
}

class NativeAdPanelTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        // Consent is on record (the manager is activated only then), so analytics may start.
        prefs::setInt("ConsentPopUp", 1);
        // The manager of the start scene, its chain done elsewhere, and the ads facade.
        m = addManager(world);
        m.object->setActive(true);
        m.adsObject->setActive(true);
        runUntil(world, [&] { return m.settings->isInitializing == "false"; });
        services::analyticsLog().clear();
        log.clear();
        world.scenes().add(1, "MainMenu", [](World&) {});
        world.scenes().add(2, "Level1", [](World&) {});
        world.loadSceneNow(1);
    }
    std::vector<std::string> appsFlyerCalls(const std::string& call) {
        std::vector<std::string> found;
        for (const auto& c : services::analyticsLog().calls("AppsFlyer")) {
            if (c.call == call)
                found.push_back(c.arguments.dump());
        }
        return found;
    }
    Manager m;
};

TEST_F(NativeAdPanelTest, APanelShowsTheOldestIconAdAndReportsTheImpression) {
    m.settings->iconCached_Ads = {iconAd("Harbour Drift", kHarbourLink), iconAd("B", "play-b")};
    SetNativeAd& panel = addPanel(world, "NativeAd");
    panel.sceneObject().setActive(true);
    EXPECT_EQ(panel.screenName, "Main Menu");
    EXPECT_EQ(panel.quill_Ads.get(), m.ads);
    EXPECT_TRUE(panel.adHolder->sceneObject().activeSelf());
    EXPECT_EQ(panel.productName->text(), "Harbour Drift");
    EXPECT_EQ(panel.productLink, kHarbourLink);
    ASSERT_TRUE(panel.productIcon->sprite);
    const Sprite& sprite = *panel.productIcon->sprite;
    EXPECT_EQ(sprite.rect, (Rect{0, 0, 8, 4}));
    EXPECT_EQ(sprite.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite.pixelsPerUnit, 100);
    EXPECT_EQ(m.settings->iconCached_Ads.size(), 1u);

    EXPECT_TRUE(log.contains("Analytics.LogEvent: Native Harbour_Drift Show 0 FirebaseParams: 0"));
    EXPECT_EQ(
        appsFlyerCalls("recordCrossPromoteImpression"),
        std::vector<std::string>{R"({"appId":"com.example.harbourdrift","campaign":"Native",)"
                                 R"("parameters":{"af_sub1":"Main Menu","custom_param":"val2"}})"});
}

TEST_F(NativeAdPanelTest, AClickReportsItOpensTheStoreAndTakesTheNextAd) {
    m.settings->iconCached_Ads = {iconAd("Harbour Drift", kHarbourLink)};
    world.loadSceneNow(2);
    SetNativeAd& panel = addPanel(world, "NativeAd");
    panel.sceneObject().setActive(true);
    EXPECT_EQ(panel.screenName, "Game Play");
    log.clear();

    panel.OpenLink();
    EXPECT_EQ(appsFlyerCalls("attributeAndOpenStore"),
              std::vector<std::string>{
                  R"({"appId":"com.example.harbourdrift","campaign":"Native",)"
                  R"("parameters":{"af_sub1":"Game Play","custom_para":"Native"}})"});
    EXPECT_TRUE(log.contains("Analytics.LogEvent: Native Harbour_Drift Click 0 FirebaseParams: 0"));
    EXPECT_TRUE(device::openedUrls().empty());  // the generated link comes on a later frame
    runFrames(world, 2);
    EXPECT_EQ(device::openedUrls(),
              std::vector<std::string>{"market://details?id=com.example.harbourdrift"});

    // The shown ad stays until the next one arrives.
    EXPECT_EQ(panel.productName->text(), "Harbour Drift");
    m.settings->iconCached_Ads.push_back(iconAd("Sky Hopper", "play-sky"));
    world.runFrame(kFrame);
    EXPECT_EQ(panel.productName->text(), "Sky Hopper");
}

TEST_F(NativeAdPanelTest, TwoPanelsTakeTwoAdsAndTheSecondWaitsForOne) {
    m.settings->iconCached_Ads = {iconAd("A", "play-a")};
    SetNativeAd& first = addPanel(world, "First");
    SetNativeAd& second = addPanel(world, "Second");
    first.sceneObject().setActive(true);
    second.sceneObject().setActive(true);
    runFrames(world, 5);
    EXPECT_EQ(first.productName->text(), "A");
    EXPECT_FALSE(second.adHolder->sceneObject().activeSelf());
    m.settings->iconCached_Ads.push_back(iconAd("B", "play-b"));
    world.runFrame(kFrame);
    EXPECT_TRUE(second.adHolder->sceneObject().activeSelf());
    EXPECT_EQ(second.productName->text(), "B");
    EXPECT_EQ(first.productName->text(), "A");
}

TEST_F(NativeAdPanelTest, WithoutTheFacadeAPanelStaysHidden) {
    world.destroyImmediate(*m.adsObject);
    ASSERT_FALSE(AdsManager::instance);
    m.settings->iconCached_Ads = {iconAd("A", "play-a")};
    SetNativeAd& panel = addPanel(world, "NativeAd");
    panel.sceneObject().setActive(true);
    runFrames(world, 30);
    EXPECT_FALSE(panel.quill_Ads);
    EXPECT_FALSE(panel.adHolder->sceneObject().activeSelf());
    EXPECT_EQ(m.settings->iconCached_Ads.size(), 1u);
}

TEST_F(NativeAdPanelTest, AHiddenPanelStopsWaitingAndStartsOverWhenEnabledAgain) {
    SetNativeAd& panel = addPanel(world, "NativeAd");
    panel.sceneObject().setActive(true);
    runFrames(world, 3);
    panel.sceneObject().setActive(false);
    m.settings->iconCached_Ads = {iconAd("A", "play-a")};
    runFrames(world, 3);
    EXPECT_EQ(m.settings->iconCached_Ads.size(), 1u);
    panel.sceneObject().setActive(true);
    EXPECT_EQ(panel.productName->text(), "A");
}

TEST(GameId, TheAndroidIdIsWhatIsLeftOfTheLinkAfterTheTemplate) {
    lapline::LogCapture log;
    const struct {
        const char* link;
        const char* id;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.game&hl=en",
         "com.example.game"},
        {"https://play.google.com/store/apps/details?id=com.example.game", "com.example.game"},
        {"", ""},
        // lengths in UTF-16 units: "é" is one, "🚗" two
        {"https://play.google.com/store/apps/details?id=com.example.gam\u00e9&hl=en",
         "com.example.gam\u00e9"},
        {"https://play.google.com/store/apps/details?id=com.example.gam\U0001F697&hl=en",
         "com.example.gam\U0001F697"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameId::AndroidID(c.link), c.id) << c.link;
    EXPECT_TRUE(log.contains("52 - 0"));
    EXPECT_EQ(log.count("52 - 68"), 2u);
    EXPECT_TRUE(log.contains("52 - 69"));
    EXPECT_EQ(GameId::ID(cases[0].link), "com.example.game");
}

TEST(GameId, TheIosIdIsTheLastPieceWithoutId) {
    EXPECT_EQ(GameId::IOS_ID("https://apps.apple.com/app/id42"), "42");
    EXPECT_EQ(GameId::IOS_ID("https://apps.apple.com/us/app/lapline/id1000000001"), "1000000001");
    EXPECT_EQ(GameId::IOS_ID("id7"), "7");
    EXPECT_EQ(GameId::IOS_ID(""), "");
}

}  // namespace
}  // namespace crosspromo_test
