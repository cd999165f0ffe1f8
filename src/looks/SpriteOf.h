#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace lapline {

// A sprite showing the whole of a picture drawn in code; the texture takes the name too.
std::shared_ptr<const Sprite> spriteOf(std::shared_ptr<Texture> texture, std::string name);

}  // namespace lapline
