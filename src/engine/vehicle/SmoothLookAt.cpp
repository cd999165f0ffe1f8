#include "engine/vehicle/SmoothLookAt.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace lapline {

void SmoothLookAt::onAfterFrame() {
    if (!target) {
        SceneObject* fallback = world().find("Target");
        if (!fallback)
            return;
        target = Ref<Transform>(fallback->transform());
    }
    Transform& self = transform();
    const Vec3 toTarget = target->position() - self.position();
    if (toTarget.lengthSquared() < 1e-10f)
        return;
    const Quat look = Quat::lookRotation(toTarget);
    if (smooth) {
        self.setRotation(slerp(self.rotation(), look, world().time().frameTime * damping));
    } else {
        self.setRotation(look);
    }
}

}  // namespace lapline
