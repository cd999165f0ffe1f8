#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiLayout.h"
#include "support/ImageChecks.h"

namespace lapline::test {
namespace {

constexpr Color kYellow{1, 0.85f, 0.1f, 1};
constexpr Color kBlue{0.1f, 0.3f, 0.9f, 1};

// A 480 x 270 screen: a quarter of the 1920 x 1080 reference in each direction.
class UiDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto context = OffscreenContext::create({480, 270}, &error);
        ASSERT_TRUE(context) << error;
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        addUiLayer(*renderer);
        SceneObject& cam = world.createObject("Main Camera");
        auto& c = cam.addComponent<Camera>();
        c.drawSky = false;
        c.background = Color::black();
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    SceneObject& element(const char* name, Vec2 anchor, Vec2 at, Vec2 size,
                         SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name);
        o.transform().setParent(&(parent ? *parent : *canvas).transform(), false);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }
    Texture frame() {
        world.runFrame(1.0f / 60);
        return renderer->readFrame();
    }
    Rect rectOf(const SceneObject& o) { return ui_layout::screenRect(o, {480, 270}); }

    World world;
    RenderSystem* renderer = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(UiDrawing, ImagesSitWhereTheLayoutPutsThemInTheirColours) {
    element("TopLeft", {0, 1}, {20, -20}, {200, 100}).addComponent<Image>().color = kBlue;
    SceneObject& corner = element("BottomRight", {1, 0}, {-20, 20}, {200, 100});
    corner.addComponent<Image>().color = kYellow;
    const Texture image = frame();
    // 200 x 100 reference units are 50 x 25 pixels here, 5 pixels in from the corners.
    EXPECT_LT(colorDistance(averageColor(image, 10, 270 - 25, 40, 15), kBlue), 0.03f);
    EXPECT_LT(colorDistance(averageColor(image, 480 - 50, 10, 40, 15), kYellow), 0.03f);
    EXPECT_LT(averageColor(image, 200, 100, 80, 60).r, 0.02f) << "the middle stays clear";
}

TEST_F(UiDrawing, LabelsHoldTextOfTheirColourInTheirArea) {
    SceneObject& o = element("Label", {0.5f, 0.5f}, {0, 0}, {1200, 240});
    auto& label = o.addComponent<TextLabel>();
    label.setText("LAP 2/3");
    label.fontSize = 160;
    label.setColor(kYellow);
    label.alignment = TextAlignment::MiddleCenter;
    const Texture image = frame();
    const Rect r = rectOf(o);
    const float share =
        shareNear(image, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                  static_cast<int>(r.height), kYellow, 0.1f);
    EXPECT_GT(share, 0.05f);
    EXPECT_LT(share, 0.6f) << "glyphs, not a filled box";
    EXPECT_EQ(shareNear(image, 0, 0, 480, 40, kYellow, 0.3f), 0.0f) << "nothing outside the label";
}

TEST_F(UiDrawing, AlignmentMovesTheTextWithinItsRectangle) {
    SceneObject& o = element("Label", {0.5f, 0.5f}, {0, 0}, {1600, 400});
    auto& label = o.addComponent<TextLabel>();
    label.setText("12");
    label.fontSize = 120;
    label.setColor(kYellow);
    label.alignment = TextAlignment::MiddleLeft;
    const Texture left = frame();
    label.alignment = TextAlignment::MiddleRight;
    const Texture right = frame();
    const Rect r = rectOf(o);
    const int third = static_cast<int>(r.width / 3);
    auto inThird = [&](const Texture& t, int k) {
        return shareNear(t, static_cast<int>(r.x) + k * third, static_cast<int>(r.y), third,
                         static_cast<int>(r.height), kYellow, 0.1f);
    };
    EXPECT_GT(inThird(left, 0), 0.01f);
    EXPECT_EQ(inThird(left, 2), 0.0f);
    EXPECT_GT(inThird(right, 2), 0.01f);
    EXPECT_EQ(inThird(right, 0), 0.0f);
}

TEST_F(UiDrawing, TextIsLaidOutAgainOnlyWhenItChanges) {
    auto& label = element("Label", {0.5f, 0.5f}, {0, 0}, {800, 200}).addComponent<TextLabel>();
    label.setText("0:00:00");
    for (int k = 0; k < 5; ++k)
        frame();
    EXPECT_EQ(renderer->layoutsMade(), 1u);
    label.setText("0:00:01");
    frame();
    EXPECT_EQ(renderer->layoutsMade(), 2u);
    label.sceneObject().setActive(false);
    frame();
    EXPECT_EQ(renderer->cachedLayouts(), 0u) << "a label no longer drawn lets its layout go";
}

TEST_F(UiDrawing, AHeldButtonLooksPressedAndOneNotInteractableFaded) {
    SceneObject& o = element("Button", {0.5f, 0.5f}, {0, 0}, {400, 200});
    o.addComponent<Image>().color = Color::white();
    auto& button = o.addComponent<Button>();
    const Rect r = rectOf(o);
    const Color normal = averageColor(frame(), 230, 125, 20, 20);
    PointerEvent e;
    e.rect = r;
    e.position = {r.x + r.width / 2, r.y + r.height / 2};
    button.pointerDown(e);
    ASSERT_TRUE(button.pressed());
    const Color held = averageColor(frame(), 230, 125, 20, 20);
    button.pointerUp(e, true);
    button.interactable = false;
    const Color faded = averageColor(frame(), 230, 125, 20, 20);
    EXPECT_NEAR(normal.r, 1, 0.02);
    EXPECT_LT(held.r, 0.85f);
    EXPECT_NEAR(faded.r, 0.5f, 0.05f) << "half white over black";
}

TEST_F(UiDrawing, ATurnedElementIsDrawnTurnedAboutItsPivot) {
    // A needle pointing right from the middle, turned 90 degrees: it points up.
    SceneObject& needle = element("Needle", {0.5f, 0.5f}, {0, 0}, {400, 16});
    needle.getComponent<RectTransform>()->pivot = {0, 0.5f};
    needle.addComponent<Image>().color = kYellow;
    const Texture flat = frame();
    needle.transform().setRotation(Quat::euler(0, 0, 90));
    const Texture turned = frame();
    EXPECT_GT(shareNear(flat, 250, 130, 80, 10, kYellow, 0.1f), 0.3f);
    EXPECT_EQ(shareNear(flat, 236, 150, 8, 80, kYellow, 0.1f), 0.0f);
    EXPECT_GT(shareNear(turned, 236, 150, 8, 80, kYellow, 0.1f), 0.3f);
    EXPECT_EQ(shareNear(turned, 250, 130, 80, 10, kYellow, 0.1f), 0.0f);
}

TEST_F(UiDrawing, HigherSortingOrderIsDrawnOnTop) {
    SceneObject& top = world.createObject("Top");  // made first, yet drawn last
    top.addComponent<Canvas>().sortingOrder = 5;
    element("Over", {0.5f, 0.5f}, {0, 0}, {400, 400}, &top).addComponent<Image>().color = kYellow;
    element("Under", {0.5f, 0.5f}, {0, 0}, {400, 400}).addComponent<Image>().color = kBlue;
    EXPECT_LT(colorDistance(averageColor(frame(), 235, 130, 10, 10), kYellow), 0.03f);
}

TEST_F(UiDrawing, SpritesShowTheirPartOfTheTexture) {
    auto texture = std::make_shared<Texture>(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y)
            texture->setPixel(x, y, x < 2 ? kBlue : kYellow);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {2, 0, 2, 2};  // the yellow half only
    element("Icon", {0.5f, 0.5f}, {0, 0}, {400, 400}).addComponent<Image>().sprite = sprite;
    EXPECT_LT(colorDistance(averageColor(frame(), 225, 120, 30, 30), kYellow), 0.05f);
}

}  // namespace
}  // namespace lapline::test
