#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace lapline {

// An off-screen target a camera can draw into instead of the screen.
struct RenderTarget {
    int width = 0;
    int height = 0;
    int depthBits = 24;
    Texture color;
};

// A point of view. Drawing itself comes from the renderer system (windowed or off-screen).
class Camera : public Component {
public:
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.2f, 0.3f, 0.45f, 1};
    std::shared_ptr<RenderTarget> targetTexture;  // empty: the screen
};

}  // namespace lapline
