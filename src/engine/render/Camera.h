#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace lapline {

// An off-screen target a camera can draw into instead of the screen.
struct RenderTarget {
    int width = 0;
    int height = 0;
    int depthBits = 24;
    Texture color;
};

// A point of view, looking along its transform's +Z. Drawing itself comes from the render
// system (windowed or off-screen).
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // The sky overhead; with drawSky false, the plain colour behind everything.
    Color background{0.2f, 0.3f, 0.45f, 1};
    bool drawSky = true;
    Color horizon{0.72f, 0.8f, 0.88f, 1};  // the sky at the horizon, and the haze
    // Haze toward the horizon colour from fogStart to fogEnd metres (fogEnd 0: none).
    float fogStart = 0;
    float fogEnd = 0;
    // Below the horizon, where no geometry is, the sky shows level ground of this colour at
    // this height, lit by the sun and fading into the haze (clear: the horizon colour).
    Color groundColor = Color::clear();
    float groundHeight = 0;
    std::shared_ptr<RenderTarget> targetTexture;  // empty: the screen
};

}  // namespace lapline
