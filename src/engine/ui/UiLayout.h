#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vec.h"

namespace lapline {

class Canvas;
class SceneObject;
class World;

namespace ui_layout {

// The enabled canvases that are not inside another (one inside is drawn with its parent), in
// drawing order: the lowest sortingOrder first, so the topmost comes last.
std::vector<const Canvas*> outermostCanvases(const World& world);

// Scale from reference units to pixels for a screen of that size.
float canvasScale(const Canvas& canvas, Vec2 screenSize);
// The scale a root canvas is laid out and drawn at on that screen: in the area clear of the
// reserved space, when it keeps clear of it.
float layoutScale(const Canvas& root, Vec2 screenSize);

// The element's rectangle on the screen in pixels, origin at the bottom left (the origin of
// Touch::position). An object without RectTransform fills its parent; the root canvas fills
// the screen, and an object under no canvas is laid out on the screen at scale 1.
Rect screenRect(const SceneObject& element, Vec2 screenSize);

// The topmost active, enabled, interactable Button or Slider (any PointerTarget) under a
// point, or nullptr. Higher canvas sortingOrder first, then later in hierarchy order on top.
// An Image that blocks pointers hides what lies below it; a hit on an image or label inside
// a pointer target belongs to that target.
SceneObject* hitTest(World& world, Vec2 screenPoint, Vec2 screenSize);

// What hitTest finds, and whether the point is on the UI at all (on a control, or on an
// image that blocks pointers).
struct PointerHit {
    SceneObject* target = nullptr;
    bool onUI = false;
};
PointerHit pointerHit(World& world, Vec2 screenPoint, Vec2 screenSize);

}  // namespace ui_layout
}  // namespace lapline
