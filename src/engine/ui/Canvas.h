#pragma once

#include "engine/core/Component.h"

namespace lapline {

// The root of a UI: the labels, images and controls below its object are drawn on the screen.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace lapline
