#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace TovarnSDKSlim {

// One pool's definition, set in the scene.
struct PoolConfig {
    // Copies come from TemplateList instead of Template.
    bool UseList = false;
    lapline::Ref<lapline::SceneObject> Template;
    std::vector<lapline::Ref<lapline::SceneObject>> TemplateList;
    // Pre-baking passes: one copy of Template, or one of every TemplateList entry, per pass.
    std::int32_t InitialQuantity = 0;
};

}  // namespace TovarnSDKSlim
