// links: lapline_engine_vehicle lapline_engine_physics lapline_engine_input lapline_engine_core

// Twelve cars on a flat triangle-mesh track, stepped at 0.02 s: the same Bullet world driven
// directly (Bullet alone) and through the engine (scene objects, rigid bodies, car controllers,
// transform sync, contact reports), each with wheel rays into the whole world or into the
// track only. Counters: microseconds per physics step and how many times faster than real time.
//
// "Bullet alone" is the baseline the engine's cost is read against, so it builds its Bullet
// worlds and bodies itself, as Bullet's own examples do; the vehicles, their wheel rays and the
// engine force are the product's (RaycastVehicle.h, WheelRaycaster.h).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/RaycastVehicle.h"
#include "engine/vehicle/WheelRaycaster.h"

namespace {

using namespace lapline;

constexpr int kCars = 12;
constexpr float kStep = Time::kPhysicsStep;
constexpr float kSteer = 0.08f;  // a wide circle, so the cars stay on the ground

struct Grid {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

// 1.2 km square, 50 m cells.
Grid grid() {
    Grid g;
    const int cells = 24;
    const float size = 1200, cell = size / cells;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x)
            g.vertices.push_back({-size / 2 + x * cell, 0, -size / 2 + z * cell});
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
        }
    }
    return g;
}

Vec3 startOf(int i) {
    return {static_cast<float>(i % 4) * 6.0f - 9, CarSettings{}.rideHeight(),
            static_cast<float>(i / 4) * 10.0f};
}

void report(benchmark::State& state) {
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}

// ---------------------------------------------------------------- Bullet alone

// How the wheel rays look for ground.
enum Rays {
    kWholeWorld = 0,     // Bullet's raycaster: every object of the dynamics world
    kTrackPerRay = 1,    // only the static track, each ray walking its tree (ours, unprepared)
    kTrackPrepared = 2,  // only the static track, gathered once per car and step (ours)
};

struct BulletOnly {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher trackDispatcher{&config};
    btDbvtBroadphase trackBroadphase;
    btCollisionWorld track{&trackDispatcher, &trackBroadphase, &config};

    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    btCollisionObject trackGround;
    btBoxShape chassisBox{btVector3(0.9f, 0.35f, 2.1f)};
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    Rays rays;
    std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit BulletOnly(Rays rays) : rays(rays) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const Grid g = grid();
        for (size_t i = 0; i < g.indices.size(); i += 3) {
            auto v = [&](size_t k) {
                const Vec3 p = g.vertices[g.indices[k]];
                return btVector3(p.x, p.y, p.z);
            };
            mesh.addTriangle(v(i), v(i + 1), v(i + 2));
        }
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
        ground = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
        world.addRigidBody(ground.get());
        trackGround.setCollisionShape(groundShape.get());
        track.addCollisionObject(&trackGround);

        const CarSettings s;
        for (int i = 0; i < kCars; ++i) {
            auto shape = std::make_unique<btCompoundShape>(false, 1);
            btTransform offset = btTransform::getIdentity();
            offset.setOrigin(btVector3(-s.centerOfMass.x, -s.centerOfMass.y, -s.centerOfMass.z));
            shape->addChildShape(offset, &chassisBox);
            btVector3 inertia;
            shape->calculateLocalInertia(s.mass, inertia);
            const Vec3 p = startOf(i) + s.centerOfMass;
            btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_angularDamping = 0.3f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());

            if (rays == kWholeWorld)
                raycasters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
            else
                raycasters.push_back(std::make_unique<WheelRaycaster>(track, kAllLayers));
            auto vehicle = makeRaycastVehicle(s, *body, *raycasters.back(), s.centerOfMass);
            for (int w = 0; w < 4; ++w)
                vehicle->applyEngineForce(s.engineForce / 4, w);
            vehicle->setSteeringValue(kSteer * s.maxSteerAngle * kDegToRad, 0);
            vehicle->setSteeringValue(kSteer * s.maxSteerAngle * kDegToRad, 1);
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }

    ~BulletOnly() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
        track.removeCollisionObject(&trackGround);
    }

    // The least driving that keeps the cars on the track: the engine force falls off toward
    // the top speed as the car controller's does. Vehicles update before the step, as the car
    // controllers do.
    void step() {
        const CarSettings s;
        const float top = s.topSpeedKmh / 3.6f;
        for (size_t i = 0; i < vehicles.size(); ++i) {
            btRaycastVehicle& v = *vehicles[i];
            const float speed = v.getCurrentSpeedKmHour() / 3.6f;
            const float force = s.engineForce * engineTaper(speed, top);
            for (int w = 0; w < 4; ++w)
                v.applyEngineForce(force / 4, w);
            if (rays == kTrackPrepared)
                static_cast<WheelRaycaster&>(*raycasters[i]).prepare(v);
            v.updateVehicle(kStep);
        }
        world.stepSimulation(kStep, 0);
    }
};

void BM_BulletAlone(benchmark::State& state) {
    BulletOnly bullet(static_cast<Rays>(state.range(0)));
    for (int i = 0; i < 100; ++i)
        bullet.step();
    for (auto _ : state)
        bullet.step();
    report(state);
}

// ---------------------------------------------------------------- through the engine

struct EngineCars {
    World world;
    std::vector<CarController*> cars;

    explicit EngineCars(Rays rays) {
        world.addSystem<Physics>();
        Grid g = grid();
        world.createObject("Ground").addComponent<MeshCollider>().setMesh(std::move(g.vertices),
                                                                          std::move(g.indices));
        for (int i = 0; i < kCars; ++i) {
            SceneObject& car = world.createObject("Car" + std::to_string(i));
            car.transform().setPosition(startOf(i));
            CarController& c = addCarPhysics(car);
            c.wheelsSeeTrackOnly = rays != kWholeWorld;
            c.canControl = true;
            c.isAI = true;
            c.AImotorInput = 1;
            c.AIsteerInput = kSteer;
            cars.push_back(&c);
        }
    }
};

void BM_Engine(benchmark::State& state) {
    EngineCars engine(static_cast<Rays>(state.range(0)));
    for (int i = 0; i < 100; ++i)
        engine.world.runFrame(kStep);
    for (auto _ : state)
        engine.world.runFrame(kStep);  // one physics step per frame
    report(state);
}

BENCHMARK(BM_BulletAlone)
    ->ArgName("rays")
    ->Arg(kWholeWorld)
    ->Arg(kTrackPerRay)
    ->Arg(kTrackPrepared);
BENCHMARK(BM_Engine)->ArgName("rays")->Arg(kWholeWorld)->Arg(kTrackPrepared);

}  // namespace

BENCHMARK_MAIN();
