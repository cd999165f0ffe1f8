#include "looks/ChaseCamera.h"

#include <cmath>

#include "engine/core/World.h"

namespace lapline {

namespace {

float wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0 ? degrees + 360.0f : degrees) - 180.0f;
}

}  // namespace

void ChaseCamera::beforeDraw() {
    if (!car_ || !car_->activeInHierarchy()) {
        car_ = world().findWithTag("Player");
        placed_ = false;
        if (!car_)
            return;
    }
    const Transform& car = car_->transform();
    const float dt = world().time().frameTime;
    const float carYaw = car.rotation().yawDegrees();
    const float ease = 1.0f - std::exp(-turnFollow * dt);
    yaw_ = placed_ ? yaw_ + wrap180(carYaw - yaw_) * ease : carYaw;

    const Quat heading = Quat::euler(0, yaw_, 0);
    const Vec3 target = car.position();
    const Vec3 wanted = target - heading * Vec3::forward() * behind + Vec3::up() * height;
    Transform& self = transform();
    // Level with the car at once, so speed opens no gap; bumps are eased out of the height.
    Vec3 at = wanted;
    if (placed_ && distance(self.position(), wanted) < jumpDistance)
        at.y = self.position().y + (wanted.y - self.position().y) * (1.0f - std::exp(-follow * dt));
    self.setPosition(at);
    self.lookAt(target + heading * Vec3::forward() * lookAhead + Vec3::up() * lookHeight);
    placed_ = true;
}

}  // namespace lapline
