// links: lapline_scenes lapline_engine_vehicle
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/physics/MeshPieces.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/vehicle/CarSettings.h"
#include "engine/vehicle/WheelRaycaster.h"
#include "race/Communicator.h"
#include "scenes/HeadlessRace.h"
#include "scenes/LevelScene.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

namespace lapline {
namespace {

const LevelSet& levels() {
    static const LevelSet all = loadShippedLevels();
    return all;
}

void perStep(benchmark::State& state) {
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A whole 3-lap race of 12 cars, headless; "x_realtime" is simulated seconds per CPU second.
void BM_Race3Laps12Cars(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0, cpu = 0;
    for (auto _ : state) {
        HeadlessRaceOptions options;
        options.level = level;
        options.waitForOthers = 0;  // ends with the player's finish
        options.frameTime = state.range(1) == 60 ? 1.0f / 60 : Time::kPhysicsStep;
        const auto start = std::chrono::steady_clock::now();
        const RaceOutcome outcome = runHeadlessRace(levels(), options);
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += outcome.simulatedSeconds;
        if (!outcome.playerFinished)
            state.SkipWithError("the race did not finish");
    }
    state.counters["x_realtime"] = simulated / cpu;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_Race3Laps12Cars)
    ->ArgNames({"level", "fps"})
    ->ArgsProduct({{1, 2, 3}, {60, 50}})
    ->Unit(benchmark::kMillisecond);

// The whole game against the same Bullet world alone, per physics step. The whole game is
// level 1's race scene run one physics step a frame (engine, race logic, physics). Bullet
// alone is a plain Bullet world built the same way from the same level file: its ground,
// fences and dead zone as triangle meshes in pieces and boxes, twelve raycast vehicles with the
// same settings and wheel raycaster, steered toward the waypoints by a few lines of plain code.
// Both race for kWarmUpSteps first, then each measured iteration is one step.
constexpr int kWarmUpSteps = 400;

void BM_WholeGameStep(benchmark::State& state) {
    Communicator::DestroyInstance();
    World world;
    world.addSystem<Physics>();
    registerScenes(world, levels(), RaceSetup{});
    world.loadSceneNow(2);
    for (int k = 0; k < kWarmUpSteps; ++k)
        world.runFrame(Time::kPhysicsStep);
    for (auto _ : state)
        world.runFrame(Time::kPhysicsStep);
    perStep(state);
}
BENCHMARK(BM_WholeGameStep);

struct BulletAlone {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher trackDispatcher{&config};
    btDbvtBroadphase trackBroadphase;
    btCollisionWorld track{&trackDispatcher, &trackBroadphase, &config};

    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> staticShapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btCollisionObject>> trackCopies;
    btBoxShape chassisBox;
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<WheelRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<size_t> targets;
    const uint64_t trackVersion = 0;  // the track never changes
    const LevelData& level;
    CarSettings settings;

    void addStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& at) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape.get()));
        body->setWorldTransform(at);
        world.addRigidBody(body.get());
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(shape.get());
        copy->setWorldTransform(at);
        track.addCollisionObject(copy.get());
        statics.push_back(std::move(body));
        trackCopies.push_back(std::move(copy));
        staticShapes.push_back(std::move(shape));
    }

    // In pieces, as the physics system builds a large mesh.
    void addMesh(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& triangles) {
        std::vector<Vec3> centres;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            centres.push_back(
                (vertices[triangles[i]] + vertices[triangles[i + 1]] + vertices[triangles[i + 2]]) /
                3.0f);
        auto v = [&](std::uint32_t k) {
            return btVector3(vertices[k].x, vertices[k].y, vertices[k].z);
        };
        for (const auto& piece : groupByCell(centres)) {
            auto mesh = std::make_unique<btTriangleMesh>();
            for (size_t t : piece)
                mesh->addTriangle(v(triangles[3 * t]), v(triangles[3 * t + 1]),
                                  v(triangles[3 * t + 2]));
            addStatic(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true),
                      btTransform::getIdentity());
            meshes.push_back(std::move(mesh));
        }
    }

    explicit BulletAlone(const LevelData& l)
        : chassisBox(btVector3(settings.chassisSize.x / 2, settings.chassisSize.y / 2,
                               settings.chassisSize.z / 2)),
          level(l) {
        world.setGravity(btVector3(0, -9.81f, 0));
        broadphase.setVelocityPrediction(1);
        for (const auto& part : level.ground)
            addMesh(part.vertices, part.triangles);
        for (const auto& fence : level.fences) {
            std::vector<Vec3> vertices;
            std::vector<std::uint32_t> triangles;
            const auto n = static_cast<std::uint32_t>(fence.points.size());
            for (const Vec3& p : fence.points) {
                vertices.push_back(p);
                vertices.push_back(p + Vec3::up() * fence.height);
            }
            for (std::uint32_t k = 0; k < (fence.closed ? n : n - 1); ++k) {
                const std::uint32_t a = 2 * k, b = a + 1, c = 2 * ((k + 1) % n), d = c + 1;
                triangles.insert(triangles.end(), {a, b, c, c, b, d});
            }
            addMesh(vertices, triangles);
        }
        for (const auto& zone : level.deadZones) {
            btTransform at = btTransform::getIdentity();
            at.setOrigin(btVector3(zone.center.x, zone.center.y, zone.center.z));
            addStatic(std::make_unique<btBoxShape>(
                          btVector3(zone.size.x / 2, zone.size.y / 2, zone.size.z / 2)),
                      at);
        }

        const CarSettings& s = settings;
        for (size_t i = 0; i < 12; ++i) {
            auto shape = std::make_unique<btCompoundShape>(false, 1);
            btTransform offset = btTransform::getIdentity();
            offset.setOrigin(btVector3(-s.centerOfMass.x, -s.centerOfMass.y, -s.centerOfMass.z));
            shape->addChildShape(offset, &chassisBox);
            btVector3 inertia;
            shape->calculateLocalInertia(s.mass, inertia);
            const auto& slot = level.spawnGrid[i];
            btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shape.get(), inertia);
            const Quat q = Quat::euler(0, slot.yaw, 0);
            const Vec3 p = slot.position + q * s.centerOfMass;
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_startWorldTransform.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
            info.m_angularDamping = 0.05f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());

            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = s.suspensionStiffness;
            tuning.m_suspensionCompression = s.dampingCompression;
            tuning.m_suspensionDamping = s.dampingRelaxation;
            tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100;
            tuning.m_frictionSlip = s.grip;
            tuning.m_maxSuspensionForce = s.mass * 9.81f * 2;
            raycasters.push_back(
                std::make_unique<WheelRaycaster>(track, kAllLayers, &trackVersion));
            auto vehicle =
                std::make_unique<btRaycastVehicle>(tuning, body.get(), raycasters.back().get());
            vehicle->setCoordinateSystem(0, 1, 2);
            const float x[4] = {-s.halfTrack, s.halfTrack, -s.halfTrack, s.halfTrack};
            const float z[4] = {s.frontAxle, s.frontAxle, s.rearAxle, s.rearAxle};
            for (int w = 0; w < 4; ++w) {
                const Vec3 c = Vec3{x[w], s.suspensionTop, z[w]} - s.centerOfMass;
                vehicle
                    ->addWheel(btVector3(c.x, c.y, c.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                               s.suspensionRestLength, s.wheelRadius, tuning, w < 2)
                    .m_rollInfluence = s.rollInfluence;
            }
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
            targets.push_back(0);
        }
    }

    ~BulletAlone() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& b : statics)
            world.removeRigidBody(b.get());
        for (auto& c : trackCopies)
            track.removeCollisionObject(c.get());
    }

    // Full throttle tapering to the top speed, steering toward the next waypoint.
    void step() {
        const CarSettings& s = settings;
        const float top = s.topSpeedKmh / 3.6f;
        for (size_t i = 0; i < vehicles.size(); ++i) {
            btRaycastVehicle& v = *vehicles[i];
            const btTransform& t = bodies[i]->getWorldTransform();
            const btVector3 p = t.getOrigin();
            const Vec3 node = level.waypoints[targets[i]];
            const btVector3 to(node.x - p.x(), 0, node.z - p.z());
            if (to.length() < 60)
                targets[i] = (targets[i] + 1) % level.waypoints.size();
            const btVector3 forward = t.getBasis().getColumn(2);
            const float bearing = std::atan2(forward.z() * to.x() - forward.x() * to.z(),
                                             forward.x() * to.x() + forward.z() * to.z());
            const float steer = std::clamp(bearing / 0.7f, -1.0f, 1.0f);
            const float speed = v.getCurrentSpeedKmHour() / 3.6f;
            const float force = s.engineForce * std::clamp((top - speed) / (0.25f * top), 0.f, 1.f);
            const float lock = std::lerp(s.maxSteerAngle, s.steerAngleAtTopSpeed,
                                         std::clamp(speed / top, 0.0f, 1.0f));
            for (int w = 0; w < 4; ++w)
                v.applyEngineForce(force / 4, w);
            v.setSteeringValue(steer * lock * 0.0174533f, 0);
            v.setSteeringValue(steer * lock * 0.0174533f, 1);
            raycasters[i]->prepare(v);
            v.updateVehicle(Time::kPhysicsStep);
        }
        world.stepSimulation(Time::kPhysicsStep, 0);
    }
};

void BM_BulletAloneStep(benchmark::State& state) {
    BulletAlone bullet(levels().at(1));
    for (int k = 0; k < kWarmUpSteps; ++k)
        bullet.step();
    for (auto _ : state)
        bullet.step();
    perStep(state);
}
BENCHMARK(BM_BulletAloneStep);

}  // namespace
}  // namespace lapline

int main(int argc, char** argv) {
    // Benchmarks keep off the player's saves.
    const auto dir = std::filesystem::temp_directory_path() / "lapline-race-bench";
    lapline::folders::setPersistentData(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lapline::SettingsStore::resetShared();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
