#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace lapline {

// Scrolls the main texture of its own renderer sideways with game time.
class Scrolling_Texture : public Component {
public:
    float tExture_fLoat_sPeed = 0.5f;
    Ref<Renderer> rend;

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace lapline
