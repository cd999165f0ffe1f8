#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace lapline {

class SceneObject;

// Where a UI element sits inside its parent's rectangle, in the canvas's reference units.
// Anchors at the same point keep the element's size; anchors apart stretch it with the
// parent. Y grows upward: anchor (0, 0) is the parent's bottom left corner.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};  // fractions of the parent's rect
    Vec2 pivot{0.5f, 0.5f};                             // fraction of its own rect
    Vec2 anchoredPosition{0, 0};  // from the anchors' reference point to the pivot
    Vec2 sizeDelta{160, 60};      // the size beyond the anchors' span
};

// Anchors and pivot at one point of the parent (fractions: a corner, an edge's middle, the
// centre), the pivot `offset` from there. The element's RectTransform, added if it has none.
RectTransform& placeAt(SceneObject& element, Vec2 point, Vec2 offset, Vec2 size);

}  // namespace lapline
