#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace lapline {

// The root of a UI: the labels, images and controls below its object are drawn on the screen.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    // The camera the canvas is seen through; absent for an overlay drawn in screen space.
    Ref<Camera> worldCamera;
};

}  // namespace lapline
