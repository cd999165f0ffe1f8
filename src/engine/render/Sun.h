#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace lapline {

// The one light of a scene: sunlight along its transform's +Z, and a soft light from the sky
// above and the ground below that fills the shade. Without one, the render system lights
// the scene from a default sun high in the south-west.
class Sun : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 0.85f;
    Color skyLight{0.52f, 0.58f, 0.68f, 1};
    Color groundLight{0.34f, 0.32f, 0.28f, 1};
};

}  // namespace lapline
