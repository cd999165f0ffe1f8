#pragma once

// Conversions between our math types and Bullet's. Both use Y up and the same rotation
// convention, so the values carry over as they are.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace lapline::bullet {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                static_cast<float>(q.w())}
        .normalized();
}
inline btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace lapline::bullet
