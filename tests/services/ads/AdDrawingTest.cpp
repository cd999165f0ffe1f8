/*
 * Draws the test ads into an off-screen frame and checks the pixels. The setup adds a RenderSystem
 * with an off-screen context and a UI layer to the world; a test then loads an ad, lets frames run
 * and reads the picture back. It compares the average colours of small areas, or whole frames,
 * with margins instead of exact values. In the layout rectangles and the sampled areas alike, y
 * counts up from the bottom edge.
 */
#include <gtest/gtest.h>

#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiLayout.h"
#include "services/ads/AdsFixture.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "support/ImageChecks.h"

namespace lapline::services::ads::test {
namespace {

using lapline::test::averageColor;

// The test ads drawn off-screen over an empty world, as a player would see them.
class AdDrawingTest : public AdsFixture {
protected:
    static constexpr int kWidth = 480, kHeight = 270;
    // Belongs to the world, which made it in SetUp, so it is not deleted here.
    RenderSystem* renderer = nullptr;

    void SetUp() override {
        AdsFixture::SetUp();
        input->setScreenSize(kWidth, kHeight);
        device::setHeadless(false);  // the ad stays up until closed
        std::string error;
        auto context = OffscreenContext::create({kWidth, kHeight}, &error);
        // If this fails, GoogleTest skips the test body but still calls TearDown, so the headless
        // flag is put back in that case too.
        ASSERT_TRUE(context) << error;
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        addUiLayer(*renderer);
    }
    void TearDown() override {
        device::setHeadless(true);
        AdsFixture::TearDown();
    }
};

TEST_F(AdDrawingTest, AnInterstitialCoversTheScreenAndOffersItsCloseButtonAfterTheCountdown) {
    auto ad = InterstitialAd::create(kInterstitialId);
    ad->loadAd(AdRequest::Builder().build());
    seconds(1);
    // The picture without an ad serves twice: the ad must change it clearly, and after closing the
    // screen must look like this again.
    const Texture before = renderer->readFrame();
    ad->show();
    seconds(0.5f);
    const Texture counting = renderer->readFrame();
    // The creative's blue fills the middle of the screen.
    const Color middle = averageColor(counting, kWidth / 2 - 20, kHeight / 3, 40, 10);
    EXPECT_GT(middle.b, 0.45f);
    EXPECT_GT(middle.b, middle.r + 0.3f);
    EXPECT_GT(lapline::test::meanDifference(before, counting), 0.2f);

    const Rect close = FullScreenLayout::of({kWidth, kHeight}).closeButton;
    // Samples two pixels inside the button on each side, so that its edges don't mix into the
    // average.
    auto corner = [&](const Texture& t) {
        return averageColor(t, static_cast<int>(close.x) + 2, static_cast<int>(close.y) + 2,
                            static_cast<int>(close.width) - 4, static_cast<int>(close.height) - 4);
    };
    // Now 2.5 s after the call to show, when the countdown is over.
    seconds(2);
    const Texture offered = renderer->readFrame();
    // The close button's dark plate is there now, where only the countdown's digit was.
    EXPECT_LT(corner(offered).b, corner(counting).b - 0.1f);

    network().clickClose();
    seconds(0.25f);
    EXPECT_LT(lapline::test::meanDifference(before, renderer->readFrame()), 0.02f);
}

TEST_F(AdDrawingTest, ALoadedBannerSitsAtTheBottomAtItsSize) {
    auto banner = BannerView::create(kBannerId, {320, 50}, AdPosition::Bottom);
    banner->loadAd(AdRequest::Builder().build());
    seconds(1.25f);
    const Texture frame = renderer->readFrame();
    // At a scale of 1 the banner takes 320 by 50 pixels.
    const Rect at = BannerOverlay::placement({320, 50}, AdPosition::Bottom, 1, {kWidth, kHeight});
    // Rows 10 to 19 lie within the 50 rows of the strip, and rows 80 to 89, sampled below, are
    // well above it.
    const Color strip =
        averageColor(frame, static_cast<int>(at.x) + 20, 10, static_cast<int>(at.width) - 40, 10);
    EXPECT_GT(strip.g, strip.r + 0.15f);  // the banner's green
    const Color above = averageColor(frame, static_cast<int>(at.x) + 20, 80, 100, 10);
    EXPECT_GT(lapline::test::colorDistance(strip, above), 0.1f);
    // Starts at column 2 and ends two pixels before the strip's left edge.
    const Color beside = averageColor(frame, 2, 10, static_cast<int>(at.x) - 4, 10);
    EXPECT_GT(lapline::test::colorDistance(strip, beside), 0.1f);
}

TEST_F(AdDrawingTest, TheGameLaysOutAboveABottomBannerAndBackDownWhenItGoes) {
    // A pedal at the bottom edge of a game canvas, as on the race screen.
    SceneObject& canvas = world.createObject("GameCanvas");
    // The reference size equals the screen size, so one canvas unit is one pixel.
    canvas.addComponent<Canvas>().referenceResolution = {kWidth, kHeight};
    SceneObject& pedal = world.createObject("Pedal", canvas.transform());
    // Anchor and pivot are both the bottom right corner. With an offset of -10 and a size of 60 by
    // 40 the pedal covers x from 410 to 470 and y from 0 to 40.
    placeAt(pedal, {1, 0}, {-10, 0}, {60, 40}).pivot = {1, 0};
    pedal.addComponent<Image>().color = {1, 0, 0, 1};
    pedal.addComponent<Button>();
    const Vec2 screen{kWidth, kHeight};
    const Rect down = ui_layout::screenRect(pedal, screen);
    EXPECT_FLOAT_EQ(down.y, 0);

    auto banner = BannerView::create(kBannerId, {320, 50}, AdPosition::Bottom);
    banner->loadAd(AdRequest::Builder().build());
    seconds(1.25f);
    const Rect at = BannerOverlay::placement({320, 50}, AdPosition::Bottom, 1, screen);
    const Rect up = ui_layout::screenRect(pedal, screen);
    // The banner takes the lowest 50 pixels, so the pedal's lower edge moves from 0 to about 50.
    EXPECT_NEAR(up.y, at.height, 0.5f);
    EXPECT_NEAR(up.x + up.width, down.x + down.width, 2) << "still at the right edge";
    // Drawn and tapped where it now is; the banner's strip is the banner's.
    const Texture frame = renderer->readFrame();
    const Color pedalColor =
        averageColor(frame, static_cast<int>(up.x) + 5, static_cast<int>(up.y) + 5, 20, 10);
    EXPECT_GT(pedalColor.r, pedalColor.g + 0.5f);
    EXPECT_EQ(ui_layout::hitTest(world, {up.x + 5, up.y + 5}, screen), &pedal);
    // The pedal no longer reaches down to y = 5, so a tap on its old place must miss it.
    EXPECT_NE(ui_layout::hitTest(world, {down.x + 5, 5}, screen), &pedal);

    banner->destroy();
    // The layout gets one more frame to take the freed space back.
    seconds(0.25f);
    EXPECT_FLOAT_EQ(ui_layout::screenRect(pedal, screen).y, 0);
}

}  // namespace
}  // namespace lapline::services::ads::test
