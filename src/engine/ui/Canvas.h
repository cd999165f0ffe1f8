#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

namespace lapline {

// The root of a UI: the labels, images and controls below its object are drawn on the screen.
// Its elements are laid out in reference units; the canvas scales them to the screen.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    // 0 scales by the width ratio, 1 by the height ratio, between them a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    // The camera the canvas is seen through; absent for an overlay drawn in screen space.
    Ref<Camera> worldCamera;
    // Laid out clear of the screen's reserved space (ReservedScreen); what draws in that
    // space, or covers the whole screen, does not.
    bool keepsClearOfReserved = true;
};

}  // namespace lapline
