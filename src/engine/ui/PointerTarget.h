#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec.h"

namespace lapline {

// One finger (or the mouse) as a pointer target sees it.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;  // pixels, origin at the bottom left
    Rect rect;      // the target's own rectangle on the screen now
    bool over() const { return rect.contains(position); }
};

// A UI element that pointers press and drag: buttons, sliders, the steering wheel. A finger
// that comes down on one belongs to it until the finger lifts, wherever it moves meanwhile.
class PointerTarget : public Component {
public:
    bool interactable = true;

    bool isInteractive() const { return interactable && isActiveAndEnabled(); }

    // Called by the pointer router for the fingers this target holds: down once, drag every
    // frame while the finger stays down, up once (cancelled when the target stopped being
    // interactive or the finger was lost, so no click follows).
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&, bool /*cancelled*/) {}
};

}  // namespace lapline
