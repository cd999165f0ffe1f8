#include "engine/vehicle/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"

namespace lapline {

std::unique_ptr<btRaycastVehicle> makeRaycastVehicle(const CarSettings& s, btRigidBody& chassis,
                                                     btVehicleRaycaster& rays, Vec3 com) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = s.suspensionStiffness;
    tuning.m_suspensionCompression = s.dampingCompression;
    tuning.m_suspensionDamping = s.dampingRelaxation;
    tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100;
    tuning.m_frictionSlip = s.grip;
    tuning.m_maxSuspensionForce = s.mass * 9.81f * 2;  // eight times a wheel's share at rest
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, &rays);
    vehicle->setCoordinateSystem(0, 1, 2);

    // Bullet places wheels relative to the centre of mass.
    const float x[4] = {-s.halfTrack, s.halfTrack, -s.halfTrack, s.halfTrack};
    const float z[4] = {s.frontAxle, s.frontAxle, s.rearAxle, s.rearAxle};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = vehicle->addWheel(bullet::toBt(Vec3{x[i], s.suspensionTop, z[i]} - com),
                                           btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           s.suspensionRestLength, s.wheelRadius, tuning, i < 2);
        w.m_rollInfluence = s.rollInfluence;
    }
    return vehicle;
}

}  // namespace lapline
