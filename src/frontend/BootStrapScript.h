#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "race/Communicator.h"

namespace lapline {

// Marks the launch in the settings store.
class BootStrapScript : public Component {
public:
    std::shared_ptr<Communicator> stats;

protected:
    void onFirstFrame() override;
};

}  // namespace lapline
