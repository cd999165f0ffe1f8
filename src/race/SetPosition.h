#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace lapline {

// Keeps its own object at the world position of `obj`.
class SetPosition : public Component {
public:
    Ref<Transform> obj;

protected:
    void onFrame() override {
        if (obj)
            transform().setPosition(obj->position());
    }
};

}  // namespace lapline
