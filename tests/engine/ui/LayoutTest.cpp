#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReservedScreen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace lapline {
namespace {

using ui_layout::canvasScale;
using ui_layout::hitTest;
using ui_layout::screenRect;

SceneObject& element(World& w, Transform& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                     Vec2 size) {
    SceneObject& o = w.createObject("element");
    o.transform().setParent(&parent, false);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

TEST(CanvasScale, BlendsWidthAndHeightRatiosLogarithmically) {
    Canvas canvas;
    EXPECT_FLOAT_EQ(canvasScale(canvas, {1920, 1080}), 1.0f);
    EXPECT_FLOAT_EQ(canvasScale(canvas, {3840, 2160}), 2.0f);
    // 4:3 at the reference height: width ratio 0.75, height ratio 1.
    EXPECT_NEAR(canvasScale(canvas, {1440, 1080}), std::sqrt(0.75f), 1e-5f);
    canvas.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvasScale(canvas, {1440, 1080}), 0.75f);
    canvas.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvasScale(canvas, {1440, 1080}), 1.0f);
    EXPECT_FLOAT_EQ(canvasScale(canvas, {0, 0}), 1.0f);
}

// An element anchored in a corner, 20 units in from both edges, stays in that corner and on
// the screen from 4:3 to 21:9.
TEST(ScreenRect, CornersStayCornersFromFourThreeToTwentyOneNine) {
    const Vec2 screens[] = {{1024, 768}, {1440, 1080}, {1920, 1080}, {2520, 1080}, {3440, 1440}};
    const Vec2 corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 screen : screens) {
        World w;
        SceneObject& root = w.createObject("Canvas");
        const Canvas& canvas = root.addComponent<Canvas>();
        const float s = canvasScale(canvas, screen);
        for (Vec2 c : corners) {
            const Vec2 inward{c.x == 0 ? 20.0f : -20.0f, c.y == 0 ? 20.0f : -20.0f};
            const Rect r =
                screenRect(element(w, root.transform(), c, c, inward, {200, 80}), screen);
            SCOPED_TRACE(testing::Message()
                         << screen.x << "x" << screen.y << " corner " << c.x << "," << c.y);
            const float edgeX = c.x == 0 ? r.x : screen.x - (r.x + r.width);
            const float edgeY = c.y == 0 ? r.y : screen.y - (r.y + r.height);
            EXPECT_NEAR(edgeX, 20 * s, 1e-3f);
            EXPECT_NEAR(edgeY, 20 * s, 1e-3f);
            EXPECT_NEAR(r.width, 200 * s, 1e-3f);
            EXPECT_NEAR(r.height, 80 * s, 1e-3f);
        }
    }
}

TEST(ScreenRect, StretchesWithItsAnchorsAndNestsInItsParent) {
    World w;
    SceneObject& root = w.createObject("Canvas");
    root.addComponent<Canvas>();
    // A panel centred on the screen, 800 x 400 units.
    SceneObject& panel =
        element(w, root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
    EXPECT_EQ(screenRect(panel, {1920, 1080}), (Rect{560, 340, 800, 400}));
    // A bar along the panel's top, inset 10 units left and right, 50 high.
    SceneObject& bar = element(w, panel.transform(), {0, 1}, {0.5f, 1}, {0, 0}, {-20, 50});
    bar.getComponent<RectTransform>()->anchorMin = {0, 1};
    bar.getComponent<RectTransform>()->anchorMax = {1, 1};
    EXPECT_EQ(screenRect(bar, {1920, 1080}), (Rect{570, 690, 780, 50}));
    // Without a RectTransform an object fills its parent; twice the screen, twice the rect.
    SceneObject& plain = w.createObject("plain");
    plain.transform().setParent(&bar.transform(), false);
    EXPECT_EQ(screenRect(plain, {3840, 2160}), (Rect{1140, 1380, 1560, 100}));
    EXPECT_EQ(screenRect(root, {1280, 720}), (Rect{0, 0, 1280, 720}));
}

// A canvas laid out above space kept for a banner to come is where it stays when the banner
// comes and goes; one that does not keep clear of it (the ad's own) fills the screen.
TEST(ScreenRect, SpaceKeptForWhatMayComeIsKeptBeforeItComes) {
    World w;
    SceneObject& root = w.createObject("Canvas");
    root.addComponent<Canvas>();
    SceneObject& pedal = element(w, root.transform(), {1, 0}, {1, 0}, {-40, 40}, {220, 280});
    SceneObject& overlay = w.createObject("Overlay");
    overlay.addComponent<Canvas>().keepsClearOfReserved = false;
    SceneObject& ad = element(w, overlay.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 50});
    const Vec2 screen{1280, 720};
    auto& reserved = ReservedScreen::of(w);
    reserved.keptBottom = [](Vec2 s) { return s.y / 8; };
    const Rect kept = screenRect(pedal, screen);
    const float s = ui_layout::layoutScale(*root.getComponent<Canvas>(), screen);
    EXPECT_NEAR(kept.y, 90 + 40 * s, 1e-3f);
    EXPECT_NEAR(s, canvasScale(*root.getComponent<Canvas>(), {1280, 630}), 1e-6f);
    for (const float banner : {90.0f, 0.0f}) {
        reserved.bottom = banner;
        EXPECT_EQ(screenRect(pedal, screen), kept) << banner;
    }
    EXPECT_EQ(screenRect(ad, screen).y, 0);
    // A banner taller than the space kept still gets its space; never more than half the
    // screen goes.
    reserved.bottom = 120;
    EXPECT_NEAR(screenRect(pedal, screen).y, 120 + 40 * canvasScale(Canvas{}, {1280, 600}), 1e-3f);
    reserved.bottom = 500;
    EXPECT_NEAR(screenRect(pedal, screen).y, 360 + 40 * canvasScale(Canvas{}, {1280, 360}), 1e-3f);
}

class HitTest : public testing::Test {
protected:
    static constexpr Vec2 kScreen{1920, 1080};
    static constexpr Vec2 kMiddle{960, 540};

    SceneObject& canvas(int sortingOrder) {
        SceneObject& o = w.createObject("Canvas");
        o.addComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A 400 x 200 button in the middle of the screen.
    template <class Control = Button>
    SceneObject& control(SceneObject& parent) {
        SceneObject& o =
            element(w, parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        o.addComponent<Control>();
        return o;
    }
    SceneObject* hit(Vec2 p = kMiddle) { return hitTest(w, p, kScreen); }

    World w;
};

TEST_F(HitTest, FindsTheControlUnderThePointOnly) {
    SceneObject& button = control(canvas(0));
    EXPECT_EQ(hit(), &button);
    EXPECT_EQ(hit({761, 441}), &button);
    EXPECT_EQ(hit({759, 540}), nullptr);
    EXPECT_EQ(hit({960, 740}), nullptr);  // the top edge is outside
}

TEST_F(HitTest, HigherSortingOrderThenLaterInHierarchyIsOnTop) {
    SceneObject& high = control(canvas(2));
    SceneObject& low = control(canvas(1));
    EXPECT_EQ(hit(), &high);
    SceneObject& later = control<Slider>(canvas(2));
    EXPECT_EQ(hit(), &later);
    later.setActive(false);
    EXPECT_EQ(hit(), &high);
    high.getComponent<Button>()->interactable = false;
    EXPECT_EQ(hit(), &low);
    low.getComponent<Button>()->setEnabled(false);
    EXPECT_EQ(hit(), nullptr);
}

TEST_F(HitTest, BlockingImagesHideWhatLiesBelowAndImagesInAControlBelongToIt) {
    SceneObject& button = control(canvas(0));
    SceneObject& icon = w.createObject("Icon");
    icon.transform().setParent(&button.transform(), false);
    icon.addComponent<Image>().blocksPointer = true;
    EXPECT_EQ(hit(), &button);

    SceneObject& panel = canvas(1);
    auto& background = panel.addComponent<Image>();
    EXPECT_EQ(hit(), &button);  // images let pointers through unless they block
    background.blocksPointer = true;
    EXPECT_EQ(hit(), nullptr);
    panel.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hit(), &button);
}

TEST_F(HitTest, ControlsOutsideEveryCanvasAreNotHit) {
    SceneObject& loose = w.createObject("loose");
    loose.addComponent<Button>();
    EXPECT_EQ(hit(), nullptr);
}

}  // namespace
}  // namespace lapline
