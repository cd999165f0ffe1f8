/*
 * Pins a UI element to a point of its parent: point (1, 0), offset (-20, 20) insets its bottom
 * right corner 20 units.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace lapline {

RectTransform& placeAt(SceneObject& element, Vec2 point, Vec2 offset, Vec2 size) {
    auto* rt = element.getComponent<RectTransform>();
    if (!rt)
        rt = &element.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = point;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return *rt;
}

}  // namespace lapline
