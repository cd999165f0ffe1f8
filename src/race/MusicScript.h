#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace lapline {

// Keeps the music object across scene loads.
class MusicScript : public Component {
protected:
    void onFirstFrame() override { sceneObject().markPersistent(); }
};

}  // namespace lapline
