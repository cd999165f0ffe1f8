#pragma once

// Stand-in for the UI layout that lands with the pointer-input work: the same API, so that
// drawing can be built against it now. It goes once the real layout is merged.

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace lapline {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{160, 60};
};

namespace ui_layout {

inline float canvasScale(const Canvas&, Vec2 screen) {
    const float m = 0.5f;
    return std::pow(screen.x / 1920.0f, 1 - m) * std::pow(screen.y / 1080.0f, m);
}

inline Rect screenRect(const SceneObject& element, Vec2 screen) {
    const Canvas* canvas = element.getComponentInParent<Canvas>();
    const Transform* parent = element.transform().parent();
    if (!canvas || element.getComponent<Canvas>() || !parent)
        return {0, 0, screen.x, screen.y};
    const Rect p = screenRect(parent->sceneObject(), screen);
    const auto* rt = element.getComponent<RectTransform>();
    if (!rt)
        return p;
    const float s = canvasScale(*canvas, screen);
    const Vec2 lo{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    const Vec2 hi{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    const Vec2 size{hi.x - lo.x + rt->sizeDelta.x * s, hi.y - lo.y + rt->sizeDelta.y * s};
    const Vec2 at{lo.x + (hi.x - lo.x) * rt->pivot.x + rt->anchoredPosition.x * s,
                  lo.y + (hi.y - lo.y) * rt->pivot.y + rt->anchoredPosition.y * s};
    return {at.x - size.x * rt->pivot.x, at.y - size.y * rt->pivot.y, size.x, size.y};
}

}  // namespace ui_layout

inline bool buttonHeldDown(const Button&) {
    return false;
}

}  // namespace lapline
