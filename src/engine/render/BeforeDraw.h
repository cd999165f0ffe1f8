#pragma once

#include "engine/core/Component.h"

namespace lapline {

// A component that brings its object's looks up to date (wheels, a following camera): the
// render system calls it once before each frame it draws, and never when nothing draws, so
// a headless run pays nothing for it.
class BeforeDraw : public Component {
public:
    virtual void beforeDraw() = 0;
};

}  // namespace lapline
