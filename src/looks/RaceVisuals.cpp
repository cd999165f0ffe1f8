#include "looks/RaceVisuals.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/BeforeDraw.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sun.h"
#include "engine/vehicle/CarController.h"
#include "gamedata/CarIdentity.h"
#include "looks/CarModel.h"
#include "looks/ChaseCamera.h"
#include "looks/Scenery.h"
#include "looks/TrackDressing.h"
#include "looks/TyreMarks.h"
#include "race/screenshots_.h"

namespace lapline {

class PathNodesView : public BeforeDraw {
public:
    static constexpr const char* kKey = "n";
    bool shown = false;

    void beforeDraw() override {
        const Input* input = Input::of(world());
        if (input && input->keyDown(kKey))
            shown = !shown;
        for (const Transform* node : transform().children()) {
            if (auto* r = node->sceneObject().getComponent<MeshRenderer>())
                r->setEnabled(shown);
        }
    }
};

namespace {

void setLook(SceneObject& o, std::shared_ptr<Mesh> mesh) {
    auto* r = o.getComponent<MeshRenderer>();
    if (!r)
        r = &o.addComponent<MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setMaterial(Material(o.name()));
    r->setStatic(true);
}

SceneObject& staticPiece(World& w, const char* name, Transform& parent,
                         std::shared_ptr<Mesh> mesh) {
    SceneObject& o = w.createObject(name);
    o.transform().setParent(&parent, false);
    setLook(o, std::move(mesh));
    return o;
}

}  // namespace

void addRaceVisuals(World& w, const LevelData& level) {
    SceneObject* cameraObject = w.find("Main Camera");
    if (cameraObject)
        cameraObject->addComponent<screenshots_>();
    // A world that draws nothing (a headless race) gets nothing to draw.
    if (!w.system<RenderSystem>())
        return;

    if (SceneObject* track = w.find("Track")) {
        Transform& t = track->transform();
        for (const auto& part : level.ground) {
            if (Transform* o = t.find(part.name))
                setLook(o->sceneObject(), track_dressing::road(part, level.scenery));
        }
        for (const auto& f : level.fences) {
            if (Transform* o = t.find(f.name))
                setLook(o->sceneObject(), track_dressing::fence(f, level.waypoints, level.scenery));
        }
        SceneObject& scenery = w.createObject("Scenery");
        scenery.transform().setParent(&t, false);
        staticPiece(w, "Land", scenery.transform(), track_dressing::land(level));
        staticPiece(w, "FinishGantry", scenery.transform(), track_dressing::finish(level));
        staticPiece(w, "GridMarks", scenery.transform(), track_dressing::gridMarks(level));
    }

    if (SceneObject* path = w.find("Path")) {
        const auto marker = track_dressing::nodeMarker();
        for (const Transform* node : path->transform().children()) {
            if (auto* r = node->sceneObject().getComponent<MeshRenderer>()) {
                r->setMesh(marker);
                r->material().setShading(Material::Shading::Unlit);
                r->setEnabled(false);
            }
        }
        path->addComponent<PathNodesView>();
    }

    // Every car, the inactive garage candidates too, so whichever is chosen has its model.
    std::vector<SceneObject*> cars;
    for (SceneObject* o : w.rootObjects()) {
        if (o->getComponent<CarIdentity>())
            cars.push_back(o);
    }
    for (SceneObject* car : cars)
        buildCarModel(w, car->getComponent<CarIdentity>()->look, car->transform());
    auto& marks = w.createObject("TyreMarks").addComponent<TyreMarks>();
    for (SceneObject* car : cars)
        marks.cars.emplace_back(car->getComponent<CarController>());

    const LevelData::Scenery& look = level.scenery;
    SceneObject& sunObject = w.createObject("Sun");
    sunObject.transform().setRotation(Quat::euler(look.sunElevation, look.sunAzimuth, 0));
    auto& sun = sunObject.addComponent<Sun>();
    sun.color = look.sunColor;
    sun.skyLight = look.skyLight;
    // The light thrown up from the ground takes on its colour.
    const Color bounce = sun.groundLight;
    sun.groundLight = {(bounce.r + look.ground.r) / 2, (bounce.g + look.ground.g) / 2,
                       (bounce.b + look.ground.b) / 2, 1};

    if (SceneObject* camera = cameraObject) {
        if (auto* c = camera->getComponent<Camera>()) {
            c->background = look.sky;
            c->horizon = look.horizon;
            c->fogStart = look.hazeFrom;
            c->fogEnd = look.hazeTo;
            c->farClip = std::max(1000.0f, look.hazeTo + 50);
            c->groundColor = look.beyond;
            c->groundHeight = track_dressing::landHeight(level);
            c->nearClip = 0.3f;
        }
        camera->addComponent<ChaseCamera>();
    }
}

}  // namespace lapline
