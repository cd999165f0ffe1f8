/*
 * Resolves anchored rectangles into screen pixels and finds what lies under a point. screenRect
 * finds the outermost canvas, takes the reserved strip off the screen, derives the scale from the
 * area left, and lets unitRect work down from the root in reference units before scaling the
 * result back up. pointerHit tests against the same rectangles that drawing uses, so touch and
 * picture agree. Nothing is cached here, so each screenRect call walks the parent chain again.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReservedScreen.h"

namespace lapline::ui_layout {

namespace {

// Keeps climbing after the first canvas found, so the last one met, the outermost, wins. Gives
// nullptr when there is none.
const Canvas* rootCanvasOf(const SceneObject& element) {
    const Canvas* root = nullptr;
    for (const Transform* t = &element.transform(); t; t = t->parent()) {
        if (const auto* canvas = t->sceneObject().getComponent<Canvas>())
            root = canvas;
    }
    return root;
}

// The element's rectangle in the root canvas's reference units.
Rect unitRect(const SceneObject& element, const Canvas* root, Vec2 canvasSize) {
    // Ends the recursion: the root canvas takes the full area, and its own RectTransform is not
    // consulted.
    if (!root || element.getComponent<Canvas>() == root)
        return {0, 0, canvasSize.x, canvasSize.y};
    const Transform* parent = element.transform().parent();
    const Rect p = parent ? unitRect(parent->sceneObject(), root, canvasSize)
                          : Rect{0, 0, canvasSize.x, canvasSize.y};
    const auto* rt = element.getComponent<RectTransform>();
    if (!rt)
        return p;
    // lo and hi are the anchors' points in the parent. With a parent 800 wide, anchors 0 and 1,
    // sizeDelta -20 and pivot 0.5, the width is 780, the reference point 400 and the left edge 400
    // - 390 = 10. With both anchors at 0.5, hi - lo is 0 and sizeDelta alone is the size.
    const Vec2 lo{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    const Vec2 hi{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    const Vec2 size = hi - lo + rt->sizeDelta;
    const Vec2 reference{lo.x + (hi.x - lo.x) * rt->pivot.x, lo.y + (hi.y - lo.y) * rt->pivot.y};
    const Vec2 pivotAt = reference + rt->anchoredPosition;
    return {pivotAt.x - rt->pivot.x * size.x, pivotAt.y - rt->pivot.y * size.y, size.x, size.y};
}

// Pixels along the bottom of the screen the canvas leaves to what is reserved there.
float reservedBottom(const Canvas* root, Vec2 screenSize) {
    if (!root || !root->keepsClearOfReserved)
        return 0;
    const ReservedScreen* reserved = root->world().system<ReservedScreen>();
    return reserved ? reserved->bottomFor(screenSize) : 0.0f;
}

// What the pointer can land on: a control that takes pointers now, or an image that
// blocks them.
bool catchesPointer(const SceneObject& o) {
    if (const auto* target = o.getComponent<PointerTarget>(); target && target->isInteractive())
        return true;
    // A target that is not interactive can still catch the pointer through a blocking image on the
    // same object; pointerHit then reports the UI without a target.
    const auto* image = o.getComponent<Image>();
    return image && image->enabled() && image->blocksPointer;
}

}  // namespace

float canvasScale(const Canvas& canvas, Vec2 screenSize) {
    const Vec2 ref = canvas.referenceResolution;
    // The logarithms below need positive ratios, and screenRect divides by the result.
    if (ref.x <= 0 || ref.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    const float m = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: twice the width and half the height at m =
    // 0.5 give scale 1, where a plain average would give 1.25.
    const float logScale =
        (1 - m) * std::log2(screenSize.x / ref.x) + m * std::log2(screenSize.y / ref.y);
    return std::exp2(logScale);
}

float layoutScale(const Canvas& root, Vec2 screenSize) {
    return canvasScale(root, {screenSize.x, screenSize.y - reservedBottom(&root, screenSize)});
}

Rect screenRect(const SceneObject& element, Vec2 screenSize) {
    const Canvas* root = rootCanvasOf(element);
    const float bottom = reservedBottom(root, screenSize);
    // The strip shrinks the area and so may lower the scale, then lifts the result: with 100 of
    // 1000 pixels reserved, the canvas is laid out 900 high and moved up by 100.
    const Vec2 area{screenSize.x, screenSize.y - bottom};
    const float scale = root ? canvasScale(*root, area) : 1.0f;
    const Rect r = unitRect(element, root, {area.x / scale, area.y / scale});
    return {r.x * scale, r.y * scale + bottom, r.width * scale, r.height * scale};
}

std::vector<const Canvas*> outermostCanvases(const World& world) {
    std::vector<const Canvas*> canvases;
    for (const Canvas* c : world.findComponents<Canvas>()) {
        const Transform* parent = c->transform().parent();
        if (c->enabled() && !(parent && parent->sceneObject().getComponentInParent<Canvas>()))
            canvases.push_back(c);
    }
    // Must be stable: canvases with equal sortingOrder keep the order in which findComponents gave
    // them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

SceneObject* hitTest(World& world, Vec2 screenPoint, Vec2 screenSize) {
    return pointerHit(world, screenPoint, screenSize).target;
}

PointerHit pointerHit(World& world, Vec2 screenPoint, Vec2 screenSize) {
    // Depth-first hierarchy order is drawing order within a canvas: the last hit is on top.
    SceneObject* top = nullptr;
    int topOrder = 0;
    // findFirst serves as a plain walk: the callback returns false every time, so the search never
    // stops early, and the hit is kept in top and topOrder.
    world.findFirst([&](const SceneObject& o) {
        if (!catchesPointer(o))
            return false;
        const Canvas* canvas = o.getComponentInParent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled())
            return false;
        // Only a strictly lower order is rejected, so among equals the later object replaces the
        // earlier: orders 0, 5, 5, 1 under the point leave the second 5. Testing this first also
        // spares the walk in screenRect.
        if (top && canvas->sortingOrder < topOrder)
            return false;
        if (!screenRect(o, screenSize).contains(screenPoint))
            return false;
        top = const_cast<SceneObject*>(&o);
        topOrder = canvas->sortingOrder;
        return false;
    });
    if (!top)
        return {};
    // A hit on an image inside a control belongs to the control.
    for (const Transform* t = &top->transform(); t; t = t->parent()) {
        // The nearest target from the hit object upwards decides. If it is not interactive the
        // target is null but onUI stays true, so the touch does not pass to what lies behind.
        if (auto* target = t->sceneObject().getComponent<PointerTarget>())
            return {target->isInteractive() ? &t->sceneObject() : nullptr, true};
    }
    return {nullptr, true};
}

}  // namespace lapline::ui_layout
