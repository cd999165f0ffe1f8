// links: lapline_headless lapline_scenes lapline_engine_vehicle
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "OwnDataFolder.h"
#include "engine/core/World.h"
#include "engine/files/RegularFile.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/WheelRaycaster.h"
#include "headless/HeadlessRace.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace lapline {
namespace {

const LevelSet& levels() {
    static const LevelSet all = loadShippedLevels();
    return all;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A whole 3-lap race with the level's own grid (6, 8 and 10 cars on levels 1 to 3), headless;
// "x_realtime" is simulated seconds per CPU second.
void BM_Race3Laps(benchmark::State& state) {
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
    state.counters["cars"] = levels().at(level).maxCars();
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_Race3Laps)
    ->ArgNames({"level", "fps"})
    ->ArgsProduct({{1, 2, 3}, {60, 50}})
    ->Unit(benchmark::kMillisecond);

// The whole game against the same Bullet world alone, side by side. Two identical worlds load
// the level's race scene and run the same warm-up as the game (engine, race logic, physics, one
// physics step a frame). Then, block by block, the first goes on as the game and records what
// each car's controller put on its wheels; the second steps only its Bullet world: the same
// wheel controls, the same wheel raycaster, the vehicles' update and the dynamics world's step,
// with no engine, race logic or contact delivery. Both worlds are deterministic, so they follow
// the same race; "cars_apart" counts the cars that ended more than a centimetre from their
// twin (a car the race logic put back on the track in the game, which the replay cannot do).
constexpr int kWarmUpSteps = 400;
constexpr int kBlockSteps = 50;

struct WheelControls {
    btScalar engineForce, brake, steering;
};

struct RaceWorld {
    World world;
    Physics* physics = nullptr;
    std::vector<CarController*> cars;

    explicit RaceWorld(int level) {
        physics = &world.addSystem<Physics>();
        registerScenes(world, levels(), RaceSetup{});
        world.loadSceneNow(level + 1);
        for (int k = 0; k < kWarmUpSteps; ++k)
            world.runFrame(Time::kPhysicsStep);
        for (CarController* car : world.findComponents<CarController>())
            if (car->bulletVehicle())
                cars.push_back(car);
    }
};

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GameBesideBulletAlone(benchmark::State& state) {
    Communicator::DestroyInstance();
    const int level = static_cast<int>(state.range(0));
    RaceWorld game(level);
    Communicator::DestroyInstance();
    RaceWorld bullet(level);
    Communicator::DestroyInstance();
    if (game.cars.size() != bullet.cars.size() || game.cars.empty()) {
        state.SkipWithError("the two worlds hold different cars");
        return;
    }
    const size_t cars = game.cars.size();
    auto carsApart = [&] {
        int apart = 0;
        for (size_t c = 0; c < cars; ++c) {
            const btVector3 a =
                game.cars[c]->bulletVehicle()->getRigidBody()->getCenterOfMassPosition();
            const btVector3 b =
                bullet.cars[c]->bulletVehicle()->getRigidBody()->getCenterOfMassPosition();
            apart += (a - b).length() > 0.01f ? 1 : 0;
        }
        return apart;
    };
    std::vector<WheelControls> recorded(kBlockSteps * cars * 4);
    double gameSeconds = 0, bulletSeconds = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        gameSeconds += secondsOf([&] {
            for (int k = 0; k < kBlockSteps; ++k) {
                game.world.runFrame(Time::kPhysicsStep);
                for (size_t c = 0; c < cars; ++c) {
                    const btRaycastVehicle& v = *game.cars[c]->bulletVehicle();
                    for (int w = 0; w < 4; ++w) {
                        const btWheelInfo& info = v.getWheelInfo(w);
                        recorded[(static_cast<size_t>(k) * cars + c) * 4 + w] = {
                            info.m_engineForce, info.m_brake, info.m_steering};
                    }
                }
            }
        });
        bulletSeconds += secondsOf([&] {
            btDiscreteDynamicsWorld& dynamics = bullet.physics->dynamicsWorld();
            for (int k = 0; k < kBlockSteps; ++k) {
                for (size_t c = 0; c < cars; ++c) {
                    btRaycastVehicle& v = *bullet.cars[c]->bulletVehicle();
                    WheelRaycaster& rays = *bullet.cars[c]->wheelRaycaster();
                    for (int w = 0; w < 4; ++w) {
                        const WheelControls& wc =
                            recorded[(static_cast<size_t>(k) * cars + c) * 4 + w];
                        v.applyEngineForce(wc.engineForce, w);
                        v.setBrake(wc.brake, w);
                        v.setSteeringValue(wc.steering, w);
                    }
                    // The car model's downforce and air drag, as the controller applies them.
                    btRigidBody& body = *v.getRigidBody();
                    const btVector3 velocity = body.getLinearVelocity();
                    const btScalar speed = velocity.length();
                    const CarSettings& s = bullet.cars[c]->settings;
                    if (speed > 0.1f)
                        body.applyCentralForce(btVector3(0, -s.downforce * speed * speed, 0) -
                                               velocity * (s.airDrag * speed));
                    rays.prepare(v);
                    v.updateVehicle(Time::kPhysicsStep);
                    rays.clear();
                }
                dynamics.stepSimulation(Time::kPhysicsStep, 0);
            }
        });
        steps += kBlockSteps;
    }
    state.counters["game_us_per_step"] = gameSeconds * 1e6 / static_cast<double>(steps);
    state.counters["bullet_us_per_step"] = bulletSeconds * 1e6 / static_cast<double>(steps);
    state.counters["game_over_bullet"] = gameSeconds / bulletSeconds;
    state.counters["cars_apart"] = carsApart();
    state.counters["cars"] = static_cast<double>(cars);
}
// 50 blocks of 50 steps: 2500 steps, 50 s of racing after the warm-up.
BENCHMARK(BM_GameBesideBulletAlone)
    ->ArgName("level")
    ->DenseRange(1, 3)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// Level 1's file with its path resampled into `count` waypoints evenly along it.
std::string levelOneWith(size_t count) {
    std::string error;
    auto doc = nlohmann::json::parse(readRegularFile(levelFile(1), 1u << 24, error).value());
    const std::vector<Vec3>& path = levels().at(1).waypoints;
    std::vector<float> at{0};
    for (size_t k = 0; k < path.size(); ++k)
        at.push_back(at.back() + distance(path[k], path[(k + 1) % path.size()]));
    nlohmann::json points = nlohmann::json::array();
    size_t segment = 0;
    for (size_t i = 0; i < count; ++i) {
        const float s = at.back() * static_cast<float>(i) / static_cast<float>(count);
        while (at[segment + 1] < s)
            ++segment;
        const float t = (s - at[segment]) / std::max(at[segment + 1] - at[segment], 1e-6f);
        const Vec3 p = lerp(path[segment], path[(segment + 1) % path.size()], t);
        points.push_back({p.x, p.y, p.z});
    }
    doc["waypoints"] = std::move(points);
    return doc.dump();
}

// A file with 230,000 waypoints (about 5 MB): read and refused.
void BM_RefuseATrackOfTooManyWaypoints(benchmark::State& state) {
    const std::string text = levelOneWith(230000);
    for (auto _ : state) {
        try {
            parseLevel(text, "level1.json");
            state.SkipWithError("a level of 230,000 waypoints was not refused");
        } catch (const LevelError&) {
        }
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_RefuseATrackOfTooManyWaypoints)->Unit(benchmark::kMillisecond);

// One lap of level 1 on a path of 20,000 waypoints (every 6 cm), raced for two minutes of race
// time: so many nodes that no follower finishes a lap (it reaches one a frame), which is the
// level's fault; what counts is that the game keeps pace. "x_realtime" as above, the scene's
// build and teardown included.
void BM_RaceATrackOf20000Waypoints(benchmark::State& state) {
    LevelSet dense = levels();
    dense.insert_or_assign(1, parseLevel(levelOneWith(kMaxWaypoints), "level1.json"));
    double simulated = 0, cpu = 0;
    for (auto _ : state) {
        HeadlessRaceOptions options;
        options.setup.laps = 1;
        options.maxSeconds = 120;
        const auto start = std::chrono::steady_clock::now();
        const RaceOutcome outcome = runHeadlessRace(dense, options);
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += outcome.simulatedSeconds;
    }
    state.counters["x_realtime"] = simulated / cpu;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RaceATrackOf20000Waypoints)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapline

int main(int argc, char** argv) {
    return lapline::bench::runWithOwnDataFolder(argc, argv, "lapline-race-bench");
}
