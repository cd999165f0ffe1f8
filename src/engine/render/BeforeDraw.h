#pragma once

#include "engine/core/Component.h"

namespace lapline {

class World;

// A component that brings its object's looks up to date (wheels, a following camera): the
// render system calls it once before each frame it draws, and never when nothing draws, so
// a headless run pays nothing for it.
class BeforeDraw : public Component {
public:
    virtual void beforeDraw() = 0;
};

// Brings every enabled object's looks up to date, as before a frame is drawn; also for one
// who reads the screen of a world that draws nothing.
void bringLooksUpToDate(World& world);

}  // namespace lapline
