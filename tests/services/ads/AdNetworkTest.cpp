/*
 * Drives a simulated ad network in a headless world and checks which events interstitial, rewarded
 * and banner ads report, and in which frame. An ad is created, loaded and, if it fills the screen,
 * shown; reports come in the frames that seconds() runs, not inside those calls. A frame lasts a
 * quarter of a second, so the number after @ counts quarters: with the exact settings a load takes
 * 1 s, hence loaded@4, and an ad shown then opens in frame 5. resetAdNetwork swaps in other
 * settings and comes before the ads that need them. The last cases read settings files.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReservedScreen.h"
#include "engine/ui/UiLayout.h"
#include "services/ads/AdsFixture.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAds.h"
#include "services/ads/RewardedAd.h"
#include "support/TempDir.h"

namespace lapline::services::ads::test {
namespace {

using Events = std::vector<std::string>;

// Records what an ad reports, and in which frame.
template <class A>
void listen(A& ad, Events& events, World& world) {
    // Makes entries such as "loaded@4". The listeners get copies of this lambda, but it holds
    // references, so the list and the world must outlive the ad's last report.
    auto note = [&events, &world](std::string what) {
        events.push_back(what + "@" + std::to_string(world.time().frameCount));
    };
    ad.onAdLoaded.addListener([note](const Ad&, const EventArgs&) { note("loaded"); });
    ad.onAdFailedToLoad.addListener(
        [note](const Ad&, const AdFailedToLoadEventArgs& e) { note("failed:" + e.message); });
    ad.onAdOpening.addListener([note](const Ad&, const EventArgs&) { note("opening"); });
    ad.onAdClosed.addListener([note](const Ad&, const EventArgs&) { note("closed"); });
    // Decided at compile time for the type passed in, so one helper serves ads that give rewards
    // and ads that report leaving the application. It relies on listen being a template: outside
    // one, a missing member would be a compile error.
    if constexpr (requires { ad.onUserEarnedReward; }) {
        ad.onUserEarnedReward.addListener([note](const Ad&, const Reward& r) {
            note("earned:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
        ad.onAdFailedToShow.addListener(
            [note](const Ad&, const AdErrorEventArgs& e) { note("failedToShow:" + e.message); });
    } else {
        ad.onAdLeavingApplication.addListener(
            [note](const Ad&, const EventArgs&) { note("left"); });
    }
}

// Counts the application-pause hooks the engine runs.
class PauseWatch : public Component {
public:
    // In order of arrival: true when the game is paused, false when it goes on.
    std::vector<bool> pauses;

protected:
    void onAppPause(bool paused) override { pauses.push_back(paused); }
};

// What the game's own input looks like while an ad may be up.
class KeyWatch : public Component {
public:
    // Stays true once set, so one check covers all the frames before it.
    bool sawKey = false;

protected:
    void onFrame() override { sawKey = sawKey || Input::of(world())->key("up"); }
};

class AdNetworkTest : public AdsFixture {
protected:
    // An interstitial whose events go to `events`, loaded a second later.
    std::shared_ptr<InterstitialAd> loadedInterstitial(Events& events) {
        auto ad = InterstitialAd::create(kInterstitialId);
        listen(*ad, events, world);
        ad->loadAd(AdRequest::Builder().build());
        // Four frames, the whole load latency, so callers get the ad ready in frame 4.
        seconds(1);
        return ad;
    }
};

TEST_F(AdNetworkTest, LoadsReportAtTheStartOfAFrameAfterTheirLatencyNeverInsideTheCall) {
    Events events;
    auto ad = InterstitialAd::create(kInterstitialId);
    listen(*ad, events, world);
    ad->loadAd(AdRequest::Builder().build());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->isLoaded());
    // Three frames, one short of the latency.
    seconds(0.75f);
    EXPECT_TRUE(events.empty());
    seconds(0.25f);
    EXPECT_EQ(events, Events{"loaded@4"});
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdNetworkTest, UnknownUnitsAndEmptyFillFailWithTheirMessage) {
    AdsSettings s = exactSettings();
    // With a fill rate of 0 a known unit gets no ad, which is a different failure from an unknown
    // unit and has its own message.
    s.rewarded.fillRate = 0;
    resetAdNetwork(s);
    Events unknown, empty, noFill;
    auto a = InterstitialAd::create("someone-elses-unit");
    auto b = InterstitialAd::create("");
    auto c = RewardedAd::create(kRewardedId);
    listen(*a, unknown, world);
    listen(*b, empty, world);
    listen(*c, noFill, world);
    for (Ad* ad : std::initializer_list<Ad*>{a.get(), b.get(), c.get()}) {
        // Loading goes through the concrete type, and the cast tells which one it is. The list
        // holds two types, so what is not an interstitial is a rewarded ad and the static_cast is
        // valid.
        if (auto* i = dynamic_cast<InterstitialAd*>(ad))
            i->loadAd(AdRequest::Builder().build());
        else
            static_cast<RewardedAd*>(ad)->loadAd(AdRequest::Builder().build());
    }
    seconds(1);
    // Failures take the same second as a successful load. An empty id is treated as an unknown
    // unit.
    EXPECT_EQ(unknown, Events{"failed:" + s.unknownAdUnitMessage + "@4"});
    EXPECT_EQ(empty, Events{"failed:" + s.unknownAdUnitMessage + "@4"});
    EXPECT_EQ(noFill, Events{"failed:" + s.rewarded.noFillMessage + "@4"});
    EXPECT_FALSE(a->isLoaded());
    EXPECT_EQ(c->status(), AdStatus::Failed);
}

TEST_F(AdNetworkTest, TheSameSeedGivesTheSameLatenciesAndFills) {
    AdsSettings s = exactSettings();
    s.interstitial.minLoadLatency = 0;
    s.interstitial.maxLoadLatency = 10;
    s.interstitial.fillRate = 0.5f;
    auto outcomes = [&] {
        // Starts the network again from its seed. The world below is new as well, so frames count
        // from zero in both runs.
        resetAdNetwork(s);
        World w;
        HeadlessRunner r(w, 1, kFrame);
        std::vector<std::string> seen;
        std::vector<std::shared_ptr<InterstitialAd>> ads;
        for (int k = 0; k < 8; ++k) {
            auto ad = InterstitialAd::create(kInterstitialId);
            ad->onAdLoaded.addListener([&seen, &w, k](const Ad&, const EventArgs&) {
                // Plus marks a load and minus a failure: "3+17" would be the fourth ad, loaded in
                // frame 17.
                seen.push_back(std::to_string(k) + "+" + std::to_string(w.time().frameCount));
            });
            ad->onAdFailedToLoad.addListener(
                [&seen, &w, k](const Ad&, const AdFailedToLoadEventArgs&) {
                    seen.push_back(std::to_string(k) + "-" + std::to_string(w.time().frameCount));
                });
            ad->loadAd(AdRequest::Builder().build());
            ads.push_back(ad);
        }
        // 50 frames are 12.5 s, beyond the longest latency of 10 s, so all eight ads have
        // reported.
        r.runFrames(50);
        return seen;
    };
    const auto first = outcomes();
    // Two empty lists would be equal too; this rules that out.
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(first, outcomes());
}

TEST_F(AdNetworkTest, AnInterstitialPausesTheGameUnderneathUntilItIsClosed) {
    auto& watch = world.createObject("Watch").addComponent<PauseWatch>();
    auto& keys = world.createObject("Keys").addComponent<KeyWatch>();
    // A value other than 1, so the check after closing tells a restored scale from one reset to 1.
    // The load latency ignores it: loaded still comes in frame 4.
    world.setTimeScale(0.5f);
    Events events;
    auto ad = loadedInterstitial(events);
    // Held down from before the ad opens, so the game would see the key in the next frame if input
    // were not kept from it.
    input->press("up");
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // a shown ad is no longer loaded
    // show() uses the ad up at once, but it goes on screen in the next frame.
    EXPECT_EQ(network().fullScreenAd(), nullptr);
    seconds(0.25f);
    ASSERT_EQ(network().fullScreenAd(), ad.get());
    EXPECT_EQ(events, (Events{"loaded@4", "opening@5"}));
    EXPECT_EQ(watch.pauses, std::vector<bool>{true});
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_NE(world.find("TestAd"), nullptr);

    EXPECT_FALSE(network().clickClose());  // the countdown runs for 2 s
    // Now frame 12. The ad opened in frame 5, so its 2 s end 8 frames later, in frame 13. They
    // pass although the time scale is 0, so the countdown does not run on scaled time.
    seconds(1.75f);
    EXPECT_FALSE(network().closeOffered());
    seconds(0.25f);
    EXPECT_TRUE(network().closeOffered());
    // Accepted in frame 13, carried out in frame 14.
    EXPECT_TRUE(network().clickClose());
    seconds(0.25f);
    EXPECT_EQ(network().fullScreenAd(), nullptr);
    EXPECT_EQ(events, (Events{"loaded@4", "opening@5", "closed@14"}));
    EXPECT_EQ(watch.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(world.time().timeScale, 0.5f);
    EXPECT_FALSE(keys.sawKey);  // the game got no input while the ad was up
    // Frame 14 closed the ad and still hid the key; the game sees it from frame 15.
    seconds(0.25f);
    EXPECT_TRUE(keys.sawKey);
    EXPECT_EQ(world.find("TestAd"), nullptr);
    EXPECT_EQ(ad->status(), AdStatus::Shown);
}

TEST_F(AdNetworkTest, HeadlessAFullScreenAdClosesItselfAfterItsTime) {
    Events events;
    auto ad = loadedInterstitial(events);
    ad->show();
    // Frame 20. The ad opened in frame 5 and lasts 4 s, 16 frames, so it goes in frame 21.
    seconds(4);
    EXPECT_NE(network().fullScreenAd(), nullptr);
    seconds(0.25f);
    EXPECT_EQ(network().fullScreenAd(), nullptr);
    EXPECT_EQ(events.back(), "closed@21");
}

TEST_F(AdNetworkTest, ATapOnTheCloseCornerClosesTheAdAndOtherTapsGoToItsPicture) {
    Events events;
    auto ad = loadedInterstitial(events);
    ad->show();
    // Nine frames on from frame 4 is frame 13, the first in which closing is offered.
    seconds(2.25f);
    input->touch(0, {100, 100});
    seconds(0.25f);
    input->lift(0);
    seconds(0.25f);
    EXPECT_EQ(events.back(), "left@14");
    // The button's place comes from the layout for the current screen, so the tap follows if the
    // button moves. The first tap has not closed the ad: this one still finds it open.
    const Rect close = FullScreenLayout::of(network().screenSize()).closeButton;
    input->touch(1, {close.x + close.width / 2, close.y + close.height / 2});
    seconds(0.5f);
    EXPECT_EQ(events.back(), "closed@16");
}

TEST_F(AdNetworkTest, ARewardedVideoEarnsOnlyWhenWatchedFarEnough) {
    Events watched, closedEarly;
    auto first = RewardedAd::create(kRewardedId);
    auto second = RewardedAd::create(kRewardedId);
    listen(*first, watched, world);
    listen(*second, closedEarly, world);
    first->loadAd(AdRequest::Builder().build());
    second->loadAd(AdRequest::Builder().build());
    seconds(1);
    first->show();
    // 49 frames, up to frame 53. The video opens in frame 5, earns 32 frames later (8 s, frame 37)
    // and closes itself after 48 (12 s, frame 53).
    seconds(12.25f);
    EXPECT_EQ(watched, (Events{"loaded@4", "opening@5", "earned:coins:10@37", "closed@53"}));

    // Loaded since frame 4, it has waited while the first one played. It opens in frame 54 and
    // closes in 74: 20 frames or 5 s, short of the 8 s that earn the reward.
    second->show();
    seconds(5);
    EXPECT_TRUE(network().clickClose());
    seconds(0.25f);
    EXPECT_EQ(closedEarly, (Events{"loaded@4", "opening@54", "closed@74"}));
}

TEST_F(AdNetworkTest, ADroppedRewardedAdStillReportsWhatItWasDoing) {
    Events events;
    auto ad = RewardedAd::create(kRewardedId);
    listen(*ad, events, world);
    ad->loadAd(AdRequest::Builder().build());
    seconds(1);
    ad->show();
    // Gives up the test's own reference before the video has opened. The closing is still reported
    // in frame 53, so the ad must be kept alive elsewhere until it is done.
    ad.reset();
    seconds(12.25f);
    EXPECT_EQ(events.back(), "closed@53");
}

TEST_F(AdNetworkTest, ShowingWhatIsNotReadyFailsToShowForVideosOnly) {
    Events video, interstitial;
    auto rewarded = RewardedAd::create(kRewardedId);
    auto inter = InterstitialAd::create(kInterstitialId);
    listen(*rewarded, video, world);
    listen(*inter, interstitial, world);
    // Neither ad has been loaded. The video reports that in the next frame while the interstitial
    // stays silent, so its caller has to ask isLoaded() first.
    rewarded->show();
    inter->show();
    seconds(0.25f);
    EXPECT_EQ(video, Events{"failedToShow:The ad is not ready to be shown.@1"});
    EXPECT_TRUE(interstitial.empty());
    EXPECT_EQ(network().fullScreenAd(), nullptr);
}

TEST_F(AdNetworkTest, ADestroyedAdReportsNothingMore) {
    Events events;
    auto ad = InterstitialAd::create(kInterstitialId);
    listen(*ad, events, world);
    ad->loadAd(AdRequest::Builder().build());
    // The load is still under way. Its report would be due after 1 s, and 2 s are run to see that
    // it does not come.
    ad->destroy();
    seconds(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdNetworkTest, ALoadedBannerIsShownUntilDestroyed) {
    Events events;
    const AdSize size = mobileAds::portraitAnchoredAdaptiveBannerAdSize(360);
    EXPECT_EQ(size, (AdSize{360, 56}));
    // At the ratio of 360 to 56 a width of 1000 would give a height of about 156, so wide banners
    // are held lower.
    EXPECT_EQ(mobileAds::portraitAnchoredAdaptiveBannerAdSize(1000).height, 90);
    auto banner = BannerView::create(kBannerId, size, AdPosition::Bottom);
    listen(*banner, events, world);
    banner->loadAd(AdRequest::Builder().build());
    // A banner is not shown by a call of its own: it appears once it has loaded.
    EXPECT_EQ(network().visibleBanner(), nullptr);
    seconds(1);
    EXPECT_EQ(network().visibleBanner(), banner.get());
    EXPECT_NE(world.find("TestBanner"), nullptr);
    EXPECT_TRUE(network().clickBanner());
    seconds(0.25f);
    EXPECT_EQ(events, (Events{"loaded@4", "opening@5", "left@5", "closed@5"}));
    // The network lets go of the banner at once; its object in the world is gone after the next
    // frame.
    banner->destroy();
    EXPECT_EQ(network().visibleBanner(), nullptr);
    seconds(0.25f);
    EXPECT_EQ(world.find("TestBanner"), nullptr);
}

// The height a layout keeps for the banner is the height of the banner the mediation asks for
// across the screen's safe width, whatever the screen and its density.
TEST_F(AdNetworkTest, TheBannersHeightIsKnownBeforeOneIsAskedFor) {
    // Density is in pixels per dp. 0 derives it from the screen, taking the shorter side as 360
    // dp: 2 for 1280 x 720, 3 for 2400 x 1080 and 1 for 360 x 640.
    for (const float density : {1.0f, 0.0f}) {
        AdsSettings settings = exactSettings();
        settings.density = density;
        resetAdNetwork(settings);
        for (const Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{360, 640}}) {
            SCOPED_TRACE(testing::Message() << density << " " << screen.x << "x" << screen.y);
            input->setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            seconds(kFrame);  // the input reads the screen's new size
            // Asked before the banner exists, as a layout has to. The banner made next must then
            // reserve the same height at the bottom.
            const float kept = mobileAds::anchoredAdaptiveBannerHeight(screen);
            const auto calls = network().calls().calls().size();
            auto banner = BannerView::create(
                kBannerId,
                mobileAds::portraitAnchoredAdaptiveBannerAdSize(mobileAds::deviceSafeWidth()),
                AdPosition::Bottom);
            banner->loadAd(AdRequest::Builder().build());
            seconds(1.6f);
            ASSERT_NE(network().visibleBanner(), nullptr);
            EXPECT_FLOAT_EQ(ReservedScreen::of(world).bottom, kept);
            // Creating and loading a banner is recorded, in contrast to the question at the end.
            EXPECT_GT(network().calls().calls().size(), calls);
            // Without this the next screen would start with a banner already up.
            banner->destroy();
        }
    }
    const auto before = network().calls().calls().size();
    mobileAds::anchoredAdaptiveBannerHeight({1280, 720});
    EXPECT_EQ(network().calls().calls().size(), before) << "a layout's question is no call";
}

TEST_F(AdNetworkTest, InitialisationCompletesOnAFrameOrNeverAsConfigured) {
    int completed = 0;
    mobileAds::initialize([&](const InitializationStatus& s) {
        EXPECT_EQ(s.adapters.size(), 3u);
        ++completed;
    });
    EXPECT_EQ(completed, 0);
    seconds(0.5f);
    EXPECT_EQ(completed, 1);

    AdsSettings never = exactSettings();
    never.initializationCompletes = false;
    // The new network starts with an empty record, which is why the count at the end is 1 and not
    // 2.
    resetAdNetwork(never);
    mobileAds::initialize([&](const InitializationStatus&) { ++completed; });
    seconds(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(network().calls().count("MobileAds.initialize"), 1u);
}

TEST_F(AdNetworkTest, EveryCallIsRecordedWithItsArguments) {
    appLovin::setHasUserConsent(true);
    ironSource::setConsent(false);
    auto ad = RewardedAd::create(kRewardedId);
    ad->loadAd(AdRequest::Builder().addTestDevice("SIMULATOR").addKeyword("game").build());
    // In the order made: the consent calls go into the same record as the ads' own.
    EXPECT_EQ(network().calls().names(),
              (std::vector<std::string>{"AppLovin.setHasUserConsent", "IronSource.setConsent",
                                        "RewardedAd.create", "RewardedAd.loadAd"}));
    const auto load = network().calls().calls("RewardedAd.loadAd").front().arguments;
    EXPECT_EQ(load["adUnitId"], kRewardedId);
    // The request is kept as its builder steps in order, with null for build, which takes no
    // argument.
    EXPECT_EQ(load["request"].dump(),
              R"([{"addTestDevice":"SIMULATOR"},{"addKeyword":"game"},{"build":null}])");
    EXPECT_EQ(network().adapters().appLovinHasUserConsent, true);
    EXPECT_EQ(network().adapters().ironSourceConsent, false);
    // A consent that was not set either way stays empty, which differs from a refusal, stored as
    // false.
    EXPECT_FALSE(network().adapters().vendorGdprConsent.has_value());
}

TEST_F(AdNetworkTest, TheOverlaysSitWhereTheLayoutPutsThemOnTheTopCanvas) {
    AdsSettings phone = exactSettings();
    phone.density = 0;  // the screen's shorter side is 360 dp
    resetAdNetwork(phone);
    const Vec2 screen{1920, 1080};
    auto video = RewardedAd::create(kRewardedId);
    auto banner = BannerView::create(kBannerId, {640, 90}, AdPosition::Bottom);
    video->loadAd(AdRequest::Builder().build());
    banner->loadAd(AdRequest::Builder().build());
    seconds(1);
    const SceneObject& picture = world.find("TestBanner")->transform().children()[0]->sceneObject();
    const Rect strip = ui_layout::screenRect(picture, screen);
    // A banner at the bottom starts at y = 0, so y counts upwards.
    EXPECT_EQ(strip, (Rect{0, 0, 1920, 270}));  // 640 x 90 dp at 3 pixels a dp
    const auto* creative = picture.getComponent<Image>();
    ASSERT_TRUE(creative->sprite);
    EXPECT_EQ(creative->sprite->texture->width, 640);

    video->show();
    // 21 frames on from frame 4: the video opened in frame 5 and has played for 5 s.
    seconds(5.25f);
    const FullScreenLayout layout = FullScreenLayout::of(screen);
    SceneObject* close = world.find("TestAdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(ui_layout::screenRect(*close, screen), layout.closeButton);
    // One pixel inside the button's corner the hit test must give the button itself, so nothing of
    // the overlay covers it there.
    EXPECT_EQ(
        ui_layout::hitTest(world, {layout.closeButton.x + 1, layout.closeButton.y + 1}, screen),
        close);
    const Rect bar = ui_layout::screenRect(*world.find("TestAdProgress"), screen);
    // Half the full width after 5 s, with one pixel allowed for rounding.
    EXPECT_NEAR(bar.width, layout.progressBar.width * 0.5f, 1);
    EXPECT_EQ(bar.x, layout.progressBar.x);
    EXPECT_EQ(world.find("TestAd")->getComponent<Canvas>()->sortingOrder, AdOverlay::kSortingOrder);
}

// ---------------------------------------------------------------- settings

TEST(AdsSettingsTest, TheUserFileOverridesTheShippedOneAndBadMembersKeepDefaults) {
    lapline::test::TempDir dir;
    const auto shipped = dir.path() / "content.json";
    const auto user = dir.path() / "user.json";
    lapline::test::writeFile(shipped,
                             R"({"seed": 7, "interstitial": {"fillRate": 0.5, "loadLatency": [1, 2],
                       "adUnits": ["a", "b"]}, "rewarded": {"duration": "long"}})");
    lapline::test::writeFile(user, R"({"interstitial": {"fillRate": 0, "loadLatency": [3, 1]}})");
    LogCapture capture;
    const AdsSettings s = AdsSettings::load(shipped, user);
    EXPECT_EQ(s.seed, 7u);
    // The user's 0 counts as a value, not as unset. The files merge member by member: adUnits is
    // absent from the user's section and comes from the shipped one.
    EXPECT_EQ(s.interstitial.fillRate, 0);
    EXPECT_EQ(s.interstitial.adUnits, (std::vector<std::string>{"a", "b"}));
    // The user's range runs backwards and is turned down. It had already replaced the shipped [1,
    // 2], so the built-in default steps in and not the shipped range.
    EXPECT_EQ(s.interstitial.minLoadLatency, FormatSettings{}.minLoadLatency);  // [3, 1]
    EXPECT_EQ(s.interstitial.maxLoadLatency, FormatSettings{}.maxLoadLatency);
    EXPECT_EQ(s.rewarded.duration, RewardedSettings{}.duration);
    // One line for each bad member: the latency range and the duration, which is text where a
    // number belongs.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(AdsSettingsTest, TheShippedSettingsReadCleanly) {
    LogCapture capture;
    const AdsSettings s = AdsSettings::load();
    // Bad members are logged, as the case above shows, so an empty log means that none was turned
    // down.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(s.interstitial.adUnits.empty());
    // Creative paths are relative to the data folder.
    for (const std::string& creative :
         {s.banner.creative, s.interstitial.creative, s.rewarded.creative})
        EXPECT_TRUE(std::filesystem::exists(folders::appData() / creative)) << creative;
}

}  // namespace
}  // namespace lapline::services::ads::test
