#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace lapline {

// Loads the main menu 2 s (game time) after it is first enabled.
class Splash : public Component {
public:
    static constexpr float kDelay = 2.0f;
    static constexpr int kMainMenuScene = 1;

protected:
    void onFirstFrame() override { startTask(Delay_()); }

private:
    Task Delay_();
};

}  // namespace lapline
