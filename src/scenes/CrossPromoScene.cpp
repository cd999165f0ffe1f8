#include "scenes/CrossPromoScene.h"

#include "crosspromo/SetNativeAd.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace lapline {

namespace {

RectTransform& rect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                    Vec2 size) {
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

}  // namespace

TovarnSDKSlim::SetNativeAd& addNativeAdPanel(World& world, Transform& canvas,
                                             const NativeAdPlacement& placement) {
    SceneObject& panel = world.createObject("NativeAd", canvas);
    panel.setActive(false);  // the fields first, then the panel's enable
    // The panel's corner at the anchor, moved inward by the offset.
    const Vec2 inward{placement.anchor.x < 0.5f ? 1.0f : -1.0f,
                      placement.anchor.y < 0.5f ? 1.0f : -1.0f};
    rect(panel, placement.anchor, placement.anchor, placement.anchor,
         {placement.offset.x * inward.x, placement.offset.y * inward.y}, placement.size);

    SceneObject& card = world.createObject("AdHolder", panel.transform());
    rect(card, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& background = card.addComponent<Image>();
    background.color = {0.08f, 0.1f, 0.16f, 0.85f};
    auto& tap = card.addComponent<Button>();

    const float side = placement.size.y - 24;
    SceneObject& icon = world.createObject("ProductIcon", card.transform());
    rect(icon, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {side, side});
    auto& iconImage = icon.addComponent<Image>();

    SceneObject& name = world.createObject("ProductName", card.transform());
    rect(name, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {side + 28, 14}, {-(side + 40), 48});
    auto& nameLabel = name.addComponent<TextLabel>();
    nameLabel.fontSize = 34;
    nameLabel.alignment = TextAlignment::MiddleLeft;
    nameLabel.weight = FontWeight::Bold;

    SceneObject& hint = world.createObject("AdLabel", card.transform());
    rect(hint, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {side + 28, -30}, {-(side + 40), 32});
    auto& hintLabel = hint.addComponent<TextLabel>();
    hintLabel.setText("Ad - Tap to play");
    hintLabel.fontSize = 24;
    hintLabel.alignment = TextAlignment::MiddleLeft;
    hintLabel.setColor({0.75f, 0.8f, 0.9f, 1});

    auto& ad = panel.addComponent<TovarnSDKSlim::SetNativeAd>();
    ad.adHolder = &card.transform();
    ad.productIcon = &iconImage;
    ad.productName = &nameLabel;
    callOnClick(tap, ad, &TovarnSDKSlim::SetNativeAd::OpenLink);
    panel.setActive(true);
    return ad;
}

void addRaceNativeAds(World& world, SceneObject& endMenu, SceneObject& pausePanel) {
    const NativeAdPlacement belowTheWindow{{0.5f, 0}, {0, 24}, {520, 132}};
    addNativeAdPanel(world, endMenu.transform(), belowTheWindow);
    addNativeAdPanel(world, pausePanel.transform(), belowTheWindow);
}

}  // namespace lapline
