#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace lapline {

// A sprite shown in the UI, tinted by its colour; a disabled image is not shown.
class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::white();
    // A panel's background: pointers on it do not reach the controls below it.
    bool blocksPointer = false;
};

}  // namespace lapline
