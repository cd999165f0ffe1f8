#include "scenes/LevelScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <set>
#include <string>

#include "ads/BannerSpace.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/UniformDraw.h"
#include "engine/render/Camera.h"
#include "engine/render/MainCamera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "gamedata/CarIdentity.h"
#include "looks/RaceVisuals.h"
#include "race/AICarController.h"
#include "race/CarRecovery.h"
#include "race/DeadZonePlayer.h"
#include "race/GameManager.h"
#include "race/InitPausePanel.h"
#include "race/LaneChanger.h"
#include "race/PositionManager.h"
#include "race/RaceEndMenu.h"
#include "race/RaceTie.h"
#include "race/SpeedMeter.h"
#include "race/SpeedMeterFeed.h"
#include "race/Vehicle.h"
#include "racescreen/RaceHud.h"
#include "scenes/CrossPromoScene.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/GameAudio.h"
#include "scenes/ScenePhysics.h"

namespace lapline {

namespace {

TextLabel& label(World& w, std::string name, Transform& parent) {
    return w.createObject(std::move(name), parent).addComponent<TextLabel>();
}

Button& button(World& w, std::string name, Transform& parent) {
    return w.createObject(std::move(name), parent).addComponent<Button>();
}

void addMesh(SceneObject& o, std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    o.addComponent<MeshRenderer>().setMesh(std::move(mesh));
    scene_physics::addTrackMesh(o, std::move(vertices), std::move(triangles));
}

// A wall of the fence's height standing on its polyline, two triangles a segment.
void addFence(World& w, const LevelData::Fence& fence, Transform& parent) {
    SceneObject& o = w.createObject(fence.name, parent);
    o.setTag("Fence");
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;
    for (const Vec3& p : fence.points) {
        vertices.push_back(p);
        vertices.push_back(p + Vec3::up() * fence.height);
    }
    const auto n = static_cast<std::uint32_t>(fence.points.size());
    const std::uint32_t segments = fence.closed ? n : n - 1;
    for (std::uint32_t k = 0; k < segments; ++k) {
        const std::uint32_t a = 2 * k, b = 2 * k + 1;
        const std::uint32_t c = 2 * ((k + 1) % n), d = 2 * ((k + 1) % n) + 1;
        triangles.insert(triangles.end(), {a, b, c, c, b, d});
    }
    addMesh(o, std::move(vertices), std::move(triangles));
}

SceneObject& addBox(World& w, const LevelData::Box& box, std::string name, std::string tag,
                    bool trigger, Transform& parent) {
    SceneObject& o = w.createObject(box.name.empty() ? std::move(name) : box.name, parent);
    o.setTag(std::move(tag));
    o.transform().setPositionAndRotation(box.center, Quat::euler(0, box.yaw, 0));
    auto& r = o.addComponent<Renderer>();
    r.setLocalBounds({box.size * -0.5f, box.size * 0.5f});
    r.setEnabled(!trigger);
    scene_physics::addBox(o, box.size, trigger);
    return o;
}

// What every car of the race crosses: the finish line.
struct Course {
    SceneObject& finishLine;
    float finishDepth;  // the trigger's size along the path
};

SceneObject& addCar(World& w, std::string name, std::string tag, bool ai, Transform& path,
                    const Course& course, const LevelData::Slot& slot, const CarData& model) {
    SceneObject& car = w.createObject(name);
    car.setTag(std::move(tag));
    car.transform().setPositionAndRotation(slot.position, Quat::euler(0, slot.yaw, 0));
    const CarLook& look = model.look;
    car.addComponent<Renderer>().setLocalBounds(
        {{-look.width / 2, -look.bodyHeight / 2 - look.wheelRadius, -look.length / 2},
         {look.width / 2, look.bodyHeight / 2 + look.cabinHeight, look.length / 2}});
    auto& identity = car.addComponent<CarIdentity>();
    identity.carId = model.id;
    identity.carName = model.name;
    identity.look = look;
    CarController& controller = scene_physics::addCar(car, model.tuning);
    controller.isAI = ai;

    // The pivot sits on the car, so its local yaw is the bearing of the target node.
    SceneObject& pivot = w.createObject("LookAtPivot", car.transform());
    pivot.transform().setLocalPosition({0, 1, 0});
    auto& lookAt = pivot.addComponent<SmoothLookAt>();
    lookAt.target = &path.child(0);

    auto& follower = car.addComponent<AICarController>();
    follower.pathNodeArray = &path;
    follower.temp = &pivot.transform();
    follower.isAI = ai;

    auto& recovery = car.addComponent<CarRecovery>();
    recovery.finishLine = &course.finishLine.transform();
    recovery.finishLineDepth = course.finishDepth;
    return car;
}

// The lines opponents follow: the path's nodes moved sideways by the lanes of the grid's
// slots, so cars run side by side and pass instead of queueing on one line. An opponent
// starts on the lane of its slot and may change lanes (LaneChanger). Lane 0 is the path
// itself; the others are paths of their own, with nodes nobody sees.
class Lanes {
public:
    Lanes(World& w, const LevelData& level, Transform& path) {
        std::set<float> offsets;
        for (const auto& slot : level.spawnGrid)
            offsets.insert(slot.lane);
        for (const float offset : offsets)
            lanes_.push_back(
                {&(offset == 0 ? path : offsetPath(w, level.waypoints, offset)), offset});
    }

    Transform& path(float offset) const { return *lanes_[index(offset)].path; }

    void join(SceneObject& car, float offset) const {
        auto& changer = car.addComponent<LaneChanger>();
        changer.lanes = lanes_;
        changer.lane = static_cast<int>(index(offset));
    }

private:
    static Transform& offsetPath(World& w, const std::vector<Vec3>& nodes, float offset) {
        char name[32];
        std::snprintf(name, sizeof name, "Lane%+.1f", offset);
        Transform& lane = w.createObject(name).transform();
        const size_t n = nodes.size();
        for (size_t k = 0; k < n; ++k) {
            const Vec3 along = nodes[(k + 1) % n] - nodes[(k + n - 1) % n];
            const Vec3 right = Vec3{along.z, 0, -along.x}.normalized();
            w.createObject("Node" + std::to_string(k), lane)
                .transform()
                .setPosition(nodes[k] + right * offset);
        }
        return lane;
    }
    size_t index(float offset) const {
        for (size_t k = 0; k < lanes_.size(); ++k) {
            if (lanes_[k].offset == offset)
                return k;
        }
        return 0;
    }

    std::vector<LaneChanger::Lane> lanes_;
};

// Every opponent's lane changer looks out for every car of the race.
void letOpponentsSeeTheField(const std::vector<SceneObject*>& candidates,
                             const std::vector<SceneObject*>& opponents) {
    std::vector<Ref<CarController>> field;
    for (const auto* group : {&candidates, &opponents}) {
        for (SceneObject* car : *group)
            field.emplace_back(car->getComponent<CarController>());
    }
    for (SceneObject* car : opponents) {
        if (auto* changer = car->getComponent<LaneChanger>())
            changer->field = field;
    }
}

// The opponent's own model, with the level's top speed when it gives one. An id the catalogue
// lacks falls back to the first garage car, so the race still runs.
CarData opponentModel(const LevelData::Opponent& o, const RaceCars& cars) {
    auto it = cars.catalog.find(o.car);
    CarData model = it != cars.catalog.end() ? it->second : cars.garage.front();
    if (it == cars.catalog.end())
        log::warning("level opponent " + o.name + ": car \"" + o.car + "\" is not in " +
                     carsFolder().string() + "; it drives " + model.id);
    if (o.topSpeedKmh)
        model.tuning.topSpeedKmh = *o.topSpeedKmh;
    return model;
}

}  // namespace

void buildLevelScene(World& w, const LevelData& level, const RaceSetup& setup,
                     const RaceCars& raceCars) {
    scene_physics::ensurePhysics(w);
    installRaceTie();
    // The pedals and arrows stand where a banner leaves them from the start.
    keepBannerSpace(w, true);

    SceneObject& track = w.createObject("Track");
    for (const auto& part : level.ground)
        addMesh(w.createObject(part.name, track.transform()), part.vertices, part.triangles);
    for (const auto& fence : level.fences)
        addFence(w, fence, track.transform());
    for (const auto& zone : level.deadZones)
        addBox(w, zone, "DeadZone", "DeadZone", false, track.transform());
    SceneObject& finishLine =
        addBox(w, level.finishLine, "FinishLine", "FinishLine", true, track.transform());

    SceneObject& pathObject = w.createObject("Path");
    Transform& path = pathObject.transform();
    for (size_t k = 0; k < level.waypoints.size(); ++k) {
        SceneObject& node = w.createObject("Node" + std::to_string(k), path);
        node.transform().setPosition(level.waypoints[k]);
        node.addComponent<MeshRenderer>().setLocalBounds({{-1, -1, -1}, {1, 1, 1}});
    }
    const Course course{finishLine, level.finishLine.size.z};
    const Lanes lanes(w, level, path);

    const int cars = std::clamp(setup.cars.value_or(level.maxCars()), 1, level.maxCars());
    std::vector<size_t> slots(static_cast<size_t>(cars) - 1);
    std::iota(slots.begin(), slots.end(), size_t{0});
    uniform::shuffle(slots.begin(), slots.end(), w.random("race").engine());
    const LevelData::Slot& playerSlot = level.spawnGrid[static_cast<size_t>(cars) - 1];

    std::vector<SceneObject*> candidates;
    for (int k = 0; k < kGarageSize; ++k) {
        SceneObject& car = addCar(w, "PlayerCar" + std::to_string(k), "Player", false, path, course,
                                  playerSlot, raceCars.garage[static_cast<size_t>(k)]);
        car.addComponent<DeadZonePlayer>();
        car.setActive(false);
        candidates.push_back(&car);
    }
    std::vector<SceneObject*> opponents;
    for (size_t k = 0; k + 1 < static_cast<size_t>(cars); ++k) {
        const auto& o = level.opponents[k];
        const LevelData::Slot& slot = level.spawnGrid[slots[k]];
        SceneObject& car = addCar(w, o.name, o.tag, true, lanes.path(slot.lane), course, slot,
                                  opponentModel(o, raceCars));
        lanes.join(car, slot.lane);
        opponents.push_back(&car);
    }
    letOpponentsSeeTheField(candidates, opponents);

    SceneObject& holder = w.createObject("GameManager");
    auto& gm = holder.addComponent<GameManager>();
    auto& standings = holder.addComponent<PositionManager>();

    // Race screen.
    SceneObject& raceCanvas = w.createObject("RaceCanvas");
    raceCanvas.addComponent<Canvas>();
    Transform& rc = raceCanvas.transform();
    gm.positionText = &label(w, "PositionText", rc);
    gm.laps = &label(w, "LapsText", rc);
    gm.timeRunning = &label(w, "TimeText", rc);
    gm.pointsinGame = &label(w, "CoinsText", rc);
    callOnClick(button(w, "PauseButton", rc), gm, &GameManager::Pause);
    SceneObject& meter = w.createObject("SpeedMeter", rc);
    auto& speedMeter = meter.addComponent<SpeedMeter>();
    speedMeter._needle = &w.createObject("Needle", meter.transform());
    speedMeter.needle = speedMeter._needle;

    SceneObject& controls = w.createObject("ControlsCanvas");
    controls.addComponent<Canvas>().sortingOrder = 1;
    for (const char* name : {"SteerLeft", "SteerRight", "Accelerate", "Brake"})
        button(w, name, controls.transform());
    controls.setActive(false);

    // End menu.
    SceneObject& endMenu = w.createObject("EndMenu");
    endMenu.addComponent<Canvas>().sortingOrder = 2;
    auto& menu = endMenu.addComponent<RaceEndMenu>();
    Transform& em = endMenu.transform();
    menu.position = &label(w, "PositionValue", em);
    menu.timeTaken = &label(w, "TimeValue", em);
    menu.cashText = &label(w, "CashValue", em);
    menu.mainmenu = &button(w, "MainMenuButton", em);
    menu.restart = &button(w, "RestartButton", em);
    callOnClick(button(w, "NextLevelButton", em), gm, &GameManager::NextLevelPressed);
    endMenu.setActive(false);

    // Pause panel: its own component binds its buttons when it is first shown.
    SceneObject& pause = w.createObject("PausePanel");
    pause.addComponent<Canvas>().sortingOrder = 3;
    auto& panel = pause.addComponent<InitPausePanel>();
    panel.restat = &button(w, "RestartButton", pause.transform());
    panel.resume = &button(w, "ResumeButton", pause.transform());
    panel.mainmenus = &button(w, "MainMenuButton", pause.transform());
    pause.setActive(false);

    addRaceNativeAds(w, endMenu, pause);
    addRaceSounds(w, candidates, gm);

    SceneObject& camera = w.createObject("Main Camera");
    camera.setTag(kMainCameraTag);
    camera.addComponent<Camera>();
    camera.transform().setPositionAndRotation(playerSlot.position + Vec3{0, 6, 0},
                                              Quat::euler(15, playerSlot.yaw, 0));

    for (SceneObject* car : candidates) {
        car->addComponent<SpeedMeterFeed>().meter = &speedMeter;
        gm.cars.emplace_back(car);
    }
    for (SceneObject* car : opponents)
        gm.aiCars.emplace_back(car);
    gm.numberOfLaps = setup.laps.value_or(level.numberOfLaps);
    gm.numberOFCarsend = setup.cars ? cars : level.numberOFCarsend;
    gm.controlsCanvas = &controls;
    gm.gameEndMenu = &endMenu;
    gm.pauseMenu = &pause;

    // The standings hold the cars that race (the candidate set-up will activate and the
    // opponents) in grid order, so the live position starts as the place on the grid.
    standings.cars.resize(static_cast<size_t>(cars));
    standings.cars.back() =
        candidates[static_cast<size_t>(GameManager::selectedSlot(candidates.size()))];
    for (size_t k = 0; k < opponents.size(); ++k)
        standings.cars[slots[k]] = opponents[k];
    buildRaceHud(w, level);
    addRaceVisuals(w, level);
}

void registerScenes(World& world, const LevelSet& levels, const RaceSetup& setup) {
    registerScenes(world, levels, setup, std::make_shared<const RaceCars>(loadRaceCars()));
}

void registerScenes(World& world, const LevelSet& levels, const RaceSetup& setup,
                    std::shared_ptr<const RaceCars> cars) {
    registerFrontEndScenes(world, levels, cars);
    for (const auto& [number, data] : levels) {
        auto level = std::make_shared<const LevelData>(data);
        world.scenes().add(
            number + 1, level->name.empty() ? "Level" + std::to_string(number) : level->name,
            [level, setup, cars](World& w) { buildLevelScene(w, *level, setup, *cars); });
    }
}

}  // namespace lapline
