#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "race/Communicator.h"

namespace lapline {

// Marks the launch in the settings store, and pays a video's reward an earlier run left pending.
class BootStrapScript : public Component {
public:
    std::shared_ptr<Communicator> stats;

protected:
    void onCreate() override;
    void onFirstFrame() override;
};

}  // namespace lapline
