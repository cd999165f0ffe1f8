#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace QuillPromo {

// One downloaded icon ad, ready for a native-ad panel.
struct Ad_Details_Loaded {
    std::string label;   // the app's name
    std::string appURL;  // its store link for the running platform
    std::shared_ptr<const lapline::Texture> texture;
};

}  // namespace QuillPromo
