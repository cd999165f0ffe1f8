#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace TovarnSDKSlim {

struct SceneObjectList {
    SceneObjectList() = default;
    // Takes the given list over rather than copying it.
    explicit SceneObjectList(std::vector<lapline::Ref<lapline::SceneObject>> i_List)
        : List(std::move(i_List)) {}

    std::vector<lapline::Ref<lapline::SceneObject>> List;
};

}  // namespace TovarnSDKSlim
