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
// shapes in a box round the wheels; the four rays are then tested against those alone instead
// of each walking the track's tree. A ray outside the gathered box takes the full look-up.
// Results are the same either way.
//
// Given a track version (a count that changes whenever the world's contents move, come or go)
// the gathered box is padded and kept over the following steps until the wheels leave it or
// the version changes; without one, each prepare() gathers afresh.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(const btCollisionWorld& world, uint32_t layerMask,
                   const uint64_t* trackVersion = nullptr)
        : world_(world), layerMask_(layerMask), trackVersion_(trackVersion) {}

    // For the vehicle's next update: its chassis must not move before that.
    void prepare(const btRaycastVehicle& vehicle);
    // Ends the rays' use of what prepare() gathered (which a track version may keep).
    void clear() { prepared_ = false; }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    struct Triangle {
        btVector3 a, b, c;
        btVector3 normal;  // (b - a) x (c - a)
        btScalar plane;    // a . normal
        btVector3 min, max;
        const btCollisionObject* object;
    };
    struct Solid {
        const btCollisionObject* object;
        btVector3 min, max;
    };

    void gather(const btVector3& min, const btVector3& max);
    void* castAll(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result);

    const btCollisionWorld& world_;
    uint32_t layerMask_;
    const uint64_t* trackVersion_;
    bool prepared_ = false;
    bool gathered_ = false;
    uint64_t gatheredVersion_ = 0;
    btVector3 boxMin_, boxMax_;    // what was gathered
    btVector3 nearMin_, nearMax_;  // this step's wheels
    std::vector<Triangle> triangles_;
    std::vector<Solid> solids_;  // convex shapes, tested one by one
    // Of those, the ones near this step's wheels.
    std::vector<const Triangle*> nearTriangles_;
    std::vector<const btCollisionObject*> nearSolids_;
};

}  // namespace lapline
