#include "race/RecoveryRule.h"

#include <algorithm>

#include "race/AICarController.h"

namespace lapline {

std::optional<RecoveryPlacement> recoveryPlacement(const AICarController& follower) {
    const std::int32_t n = follower.nodeCount();
    if (n == 0)
        return std::nullopt;
    const std::int32_t last = std::clamp(follower.lastTarget, 0, n - 1);
    const std::int32_t next = (last + 1) % n;
    const Vec3 from = follower.pathNodeArray->child(static_cast<size_t>(last)).position();
    const Vec3 to = follower.pathNodeArray->child(static_cast<size_t>(next)).position();
    Vec3 along{to.x - from.x, 0, to.z - from.z};
    if (along.lengthSquared() < 1e-6f)
        along = Vec3::forward();
    return RecoveryPlacement{from, along.normalized()};
}

}  // namespace lapline
