#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/AdsManager.h"
#include "ads/BannerSpace.h"
#include "crosspromo/Quill_Ads.h"
#include "crosspromo/SetNativeAd.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/files/Folders.h"
#include "engine/files/SettingsAsset.h"
#include "engine/net/WebRequests.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiLayout.h"
#include "frontend/ConscentPopup.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "scenes/AdsObject.h"
#include "scenes/CrossPromoScene.h"
#include "scenes/LevelScene.h"
#include "scenes/ScenePhysics.h"
#include "support/ImageChecks.h"

namespace {

using namespace lapline;
using namespace std::chrono_literals;

// The shipped game and content, the maker's server being its local stand-in: the first
// launch from the consent popup to an icon ad in the main menu, drawn off-screen.
TEST(CrossPromoScene, AFirstLaunchBringsTheMakersAppsIntoTheMenu) {
    prefs::deleteAll();
    std::filesystem::remove(QuillPromo::Quill_Ads::CacheFilePath());
    settingsAssets::unloadAll();
    device::setHeadless(true);
    device::setPlatform("Android");
    device::clearOpenedUrls();
    Communicator::DestroyInstance();
    constexpr int kWidth = 960, kHeight = 540;
    std::string error;
    auto context = OffscreenContext::create({kWidth, kHeight}, &error);
    ASSERT_TRUE(context) << error;

    World world;
    auto& renderer = world.addSystem<RenderSystem>(std::move(context));
    addUiLayer(renderer);
    registerScenes(world, loadShippedLevels(), RaceSetup{});
    world.loadSceneNow(0);
    const auto requestsBefore = net::WebRequests::startedInProcess();
    for (int i = 0; i < 60; ++i)
        world.runFrame(1.0f / 60);
    EXPECT_EQ(net::WebRequests::startedInProcess(), requestsBefore);  // nothing before consent

    world.findComponent<ConscentPopup>(true)->ConscentAccept();
    auto* ads = world.findComponent<QuillPromo::Quill_Ads>(true);
    ASSERT_TRUE(ads);
    const auto until = std::chrono::steady_clock::now() + 10s;
    auto runUntil = [&](const std::function<bool()>& done) {
        while (!done() && std::chrono::steady_clock::now() < until) {
            world.runFrame(1.0f / 60);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return ads->adsManager && ads->adsManager->activeSelf(); }));
    EXPECT_TRUE(AdsManager::instance);
    EXPECT_EQ(prefs::getString("AndriodBanner", ""), "ca-app-pub-0000000000000000/4000000002");
    EXPECT_EQ(prefs::getString("RateURL", ""),
              "https://play.google.com/store/apps/details?id=com.example.lapline&hl=en");

    ASSERT_TRUE(runUntil([&] { return world.activeSceneIndex() == 1; }));
    auto* panel = world.findComponent<TovarnSDKSlim::SetNativeAd>(true);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(runUntil([&] { return panel->adHolder->sceneObject().activeSelf(); }));
    EXPECT_EQ(panel->screenName, "Main Menu");
    EXPECT_EQ(panel->productName->text(), "Harbour Drift");
    ASSERT_TRUE(panel->productIcon->sprite);
    EXPECT_EQ(panel->productIcon->sprite->texture->width, 256);

    // At the menu's top left: the card 210 x 66 pixels, 20 in from the corner, its creative
    // (white on blue) on its left.
    world.runFrame(1.0f / 60);
    const Texture picture = renderer.readFrame();
    const Color icon = test::averageColor(picture, 20 + 8, kHeight - 20 - 58, 50, 50);
    EXPECT_GT(icon.b, icon.r + 0.2f);

    panel->adHolder->sceneObject().getComponent<Button>()->click();
    ASSERT_TRUE(runUntil([&] { return !device::openedUrls().empty(); }));
    EXPECT_EQ(device::openedUrls().front(), "market://details?id=com.example.harbourdrift");
    Communicator::DestroyInstance();
}

// In a race the panels sit in the end menu and the pause panel: nothing shows while the
// player drives, and each menu takes a fresh icon ad when it opens.
TEST(CrossPromoScene, TheRaceMenusCarryNativeAdPanels) {
    prefs::deleteAll();
    World world;
    registerScenes(world, loadShippedLevels(), RaceSetup{});
    SceneObject& manager = world.createObject("QuillManager");
    manager.setActive(false);
    addCrossPromotionAndAds(world, manager);
    manager.setActive(true);  // consent; it now survives scene loads
    auto* ads = manager.getComponent<QuillPromo::Quill_Ads>();
    ads->adsManager->setActive(true);  // the facade, as after the downloads
    world.loadSceneNow(2);

    auto* gm = world.find("GameManager")->getComponent<GameManager>();
    std::vector<TovarnSDKSlim::SetNativeAd*> panels;
    for (SceneObject* menu : {gm->gameEndMenu.get(), gm->pauseMenu.get()}) {
        ASSERT_TRUE(menu);
        panels.push_back(menu->getComponentInChildren<TovarnSDKSlim::SetNativeAd>(true));
        ASSERT_TRUE(panels.back()) << menu->name();
    }
    auto* settings = ads->Quill_Settings_instance.get();
    settings->iconCached_Ads = {{"Harbour Drift", "play-harbour", std::make_shared<Texture>(4, 4)},
                                {"Sky Hopper", "play-sky", std::make_shared<Texture>(4, 4)}};
    gm->pauseMenu->setActive(true);
    EXPECT_EQ(panels[1]->productName->text(), "Harbour Drift");
    EXPECT_EQ(panels[1]->screenName, "Game Play");
    gm->gameEndMenu->setActive(true);
    EXPECT_EQ(panels[0]->productName->text(), "Sky Hopper");
}

// What the player sees when the race is paused with an icon ad cached: the maker's app
// below the window, its creative on the left of the card.
TEST(CrossPromoScene, ThePausedRaceShowsTheIconAdBelowItsWindow) {
    prefs::deleteAll();
    Communicator::DestroyInstance();
    constexpr int kWidth = 640, kHeight = 360;
    std::string error;
    auto context = OffscreenContext::create({kWidth, kHeight}, &error);
    ASSERT_TRUE(context) << error;
    World world;
    auto& renderer = world.addSystem<RenderSystem>(std::move(context));
    addUiLayer(renderer);
    scene_physics::ensurePhysics(world);
    registerScenes(world, loadShippedLevels(), RaceSetup{});
    SceneObject& manager = world.createObject("QuillManager");
    manager.setActive(false);
    addCrossPromotionAndAds(world, manager);
    manager.setActive(true);
    auto* ads = manager.getComponent<QuillPromo::Quill_Ads>();
    ads->adsManager->setActive(true);
    world.loadSceneNow(2);
    world.runFrame(1.0f / 60);

    const auto creative =
        png::load(folders::appData() / "promo/creatives/harbourdrift/icon1.png", &error);
    ASSERT_TRUE(creative) << error;
    ads->Quill_Settings_instance->iconCached_Ads = {
        {"Harbour Drift", "play-harbour", std::make_shared<Texture>(*creative)}};
    auto* gm = world.find("GameManager")->getComponent<GameManager>();
    gm->Pause();
    world.runFrame(1.0f / 60);
    const Texture picture = renderer.readFrame();

    // The canvas is 1920 x 1080 reference units laid out above the banner's place: the card is
    // 520 x 132 units, 24 up from the bottom, centred; its icon square on its left.
    const SceneObject& card = world.find("PausePanel")->transform().find("NativeAd")->sceneObject();
    const Rect at = ui_layout::screenRect(card, {kWidth, kHeight});
    EXPECT_NEAR(at.x + at.width / 2, kWidth / 2, 1);
    EXPECT_NEAR(at.y, bannerSpace({kWidth, kHeight}) + 24 * at.height / 132, 1);
    Communicator::DestroyInstance();
    const int cardLeft = static_cast<int>(at.x), cardBottom = static_cast<int>(at.y);
    const Color icon = test::averageColor(picture, cardLeft + 6, cardBottom + 6, 30, 30);
    EXPECT_GT(icon.b, icon.r + 0.2f) << "the Harbour Drift creative is blue and white";
    // Beside the icon, on the dark card, the app's name in light text.
    const float lightText =
        test::shareNear(picture, cardLeft + 44, cardBottom + 22, 80, 16, Color::white(), 0.25f);
    EXPECT_GT(lightText, 0.05f);
}

}  // namespace
