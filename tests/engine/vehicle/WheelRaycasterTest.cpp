#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/WheelRaycaster.h"

namespace lapline {
namespace {

// Rays tested against what prepare() gathered hit exactly what a full look-up hits: bumpy
// mesh ground (large enough to come in pieces), a box kerb, a plane below, and wheels hanging
// off the edges. With a track version the gathering is kept while the car creeps along, and
// redone when the kerb moves.
class WheelRaycasterTest : public testing::TestWithParam<bool> {};

TEST_P(WheelRaycasterTest, PreparedRaysMatchFullLookUps) {
    const bool keep = GetParam();
    World world;
    Physics& physics = world.addSystem<Physics>();
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    const int n = 20;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x)
            vertices.push_back(
                {x * 2.0f - 20, std::sin(x * 1.3f) * std::cos(z * 0.7f), z * 2.0f - 20});
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    world.createObject("Ground").addComponent<MeshCollider>().setMesh(vertices, indices);
    SceneObject& kerb = world.createObject("Kerb");
    kerb.transform().setPositionAndRotation({3, 0.5f, 0}, Quat::euler(10, 30, 0));
    kerb.addComponent<BoxCollider>().setSize({1, 1, 6});
    SceneObject& below = world.createObject("Below");
    below.transform().setPosition({0, -3, 0});
    below.addComponent<PlaneCollider>();
    world.runFrame(0.02f);

    btBoxShape box(btVector3(1, 0.3f, 2));
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(1000, nullptr, &box));
    WheelRaycaster prepared(physics.trackWorld(), kAllLayers,
                            keep ? &physics.trackVersion() : nullptr);
    btRaycastVehicle::btVehicleTuning tuning;
    btRaycastVehicle vehicle(tuning, &chassis, &prepared);
    vehicle.setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w) {
        vehicle.addWheel(btVector3(w % 2 ? 0.8f : -0.8f, -0.1f, w < 2 ? 1.4f : -1.4f),
                         btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.6f, 0.35f, tuning, w < 2);
    }

    Random random(7);
    int hits = 0, misses = 0;
    Vec3 p{random.range(-22.0f, 22.0f), random.range(0.3f, 2.0f), random.range(-22.0f, 22.0f)};
    for (int trial = 0; trial < 300; ++trial) {
        // Kept gatherings get small moves as well as jumps. Just before the kerb moves the
        // car parks over its new place, so a kept gathering that missed the move would miss it.
        if (trial == 150) {
            kerb.transform().setPosition({-4, 0.4f, 2});
            world.runFrame(0.02f);
        }
        if (trial == 149) {
            p = {-4, 1.2f, 2};
        } else if (keep && (trial % 3 != 0 || trial == 150)) {
            p = p + Vec3{random.range(-0.7f, 0.7f), random.range(-0.2f, 0.2f),
                         random.range(-0.7f, 0.7f)};
        } else {
            p = {random.range(-22.0f, 22.0f), random.range(0.3f, 2.0f),
                 random.range(-22.0f, 22.0f)};
        }
        const Quat q = Quat::euler(random.range(-25.0f, 25.0f), random.range(0.0f, 360.0f),
                                   random.range(-25.0f, 25.0f));
        chassis.setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        prepared.prepare(vehicle);
        for (int w = 0; w < 4; ++w) {
            vehicle.updateWheelTransform(w, false);
            const btWheelInfo& wheel = vehicle.getWheelInfo(w);
            const btVector3 from = wheel.m_raycastInfo.m_hardPointWS;
            const btVector3 to =
                from + wheel.m_raycastInfo.m_wheelDirectionWS *
                           (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            btVehicleRaycaster::btVehicleRaycasterResult fast, full;
            WheelRaycaster plain(physics.trackWorld(), kAllLayers);
            void* a = prepared.castRay(from, to, fast);
            void* b = plain.castRay(from, to, full);
            ASSERT_EQ(a, b) << "trial " << trial << " wheel " << w;
            if (!a) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_NEAR(fast.m_distFraction, full.m_distFraction, 1e-4f);
            EXPECT_LT((fast.m_hitPointInWorld - full.m_hitPointInWorld).length(), 1e-3f);
            EXPECT_GT(fast.m_hitNormalInWorld.dot(full.m_hitNormalInWorld), 0.9999f);
        }
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 20);
}

INSTANTIATE_TEST_SUITE_P(GatherEachStepOrKeep, WheelRaycasterTest, testing::Bool());

}  // namespace
}  // namespace lapline
