#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace lapline {

// Shows its object for `delay` seconds from its first activation, then hands over to
// `nextObject`.
class DisableAndEnable : public Component {
public:
    float delay = 1.0f;
    float startTime = 0;
    Ref<SceneObject> nextObject;

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace lapline
