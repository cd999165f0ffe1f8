#pragma once

// Where a car's wheel rays look for ground. Only the vehicle library's own files (and the
// benchmarks) include this.

#include <cstdint>
#include <vector>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;
class btRaycastVehicle;

namespace lapline {

// Casts wheel rays into one collision world, against objects that push back and whose layer
// is in the mask. Given the physics system's track world it never looks at the car's own
// chassis or the other cars.
//
// prepare() before the vehicle's update gathers, in one look-up, the track triangles and
// shapes under the car; the four rays are then tested against those alone instead of each
// walking the track's tree. A ray outside the prepared box takes the full look-up. Results are
// the same either way.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(const btCollisionWorld& world, uint32_t layerMask)
        : world_(world), layerMask_(layerMask) {}

    // For the vehicle's next update: its chassis must not move before that.
    void prepare(const btRaycastVehicle& vehicle);
    // Forgets what prepare() gathered.
    void clear() { prepared_ = false; }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    struct Triangle {
        btVector3 a, b, c;
        const btCollisionObject* object;
    };

    void* castAll(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result);

    const btCollisionWorld& world_;
    uint32_t layerMask_;
    bool prepared_ = false;
    btVector3 boxMin_, boxMax_;
    std::vector<Triangle> triangles_;
    std::vector<const btCollisionObject*> solids_;  // convex shapes, tested one by one
};

}  // namespace lapline
