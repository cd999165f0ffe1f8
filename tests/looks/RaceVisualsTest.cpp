#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mat4.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sun.h"
#include "engine/vehicle/CarController.h"
#include "gamedata/CarIdentity.h"
#include "looks/CarModel.h"
#include "looks/TyreMarks.h"
#include "race/Communicator.h"
#include "race/screenshots_.h"
#include "scenes/LevelScene.h"
#include "scenes/ScenePhysics.h"
#include "support/DrawnScenes.h"
#include "support/ImageChecks.h"

namespace lapline {
namespace {

constexpr int kWidth = 320, kHeight = 180;

// A level scene drawn off-screen, the player's keys scripted.
class RaceVisuals : public test::DrawnScenes {
protected:
    void SetUp() override {
        drawScenes(kWidth, kHeight, RaceSetup{});
        if (HasFatalFailure())
            return;
        world.loadSceneNow(0);
        world.loadSceneNow(2);  // level 1
    }
    void runSeconds(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60); ++k)
            world.runFrame(1.0f / 60);
    }
    SceneObject& player() { return *world.findWithTag("Player"); }
    // Where a world point lands on the screen, in pixels from the bottom left.
    Vec2 onScreen(Vec3 p) {
        const Camera& cam = *world.find("Main Camera")->getComponent<Camera>();
        const Mat4 vp =
            Mat4::perspective(cam.fieldOfView, float(kWidth) / kHeight, cam.nearClip, cam.farClip) *
            Mat4::view(cam.transform().position(), cam.transform().rotation());
        const Vec3 clip = vp.transformPoint(p);
        const float w = vp(3, 0) * p.x + vp(3, 1) * p.y + vp(3, 2) * p.z + vp(3, 3);
        return {(clip.x / w * 0.5f + 0.5f) * kWidth, (clip.y / w * 0.5f + 0.5f) * kHeight};
    }
};

TEST_F(RaceVisuals, ARaceShowsSkyAboveAndTheRoadUnderThePlayersCar) {
    keys->press("up");
    runSeconds(6);
    const Texture picture = renderer->readFrame();
    EXPECT_TRUE(test::looksLikeSky(test::averageColor(picture, 0, kHeight - 12, kWidth, 12)));

    // Beside the player's car, at the height of the road, the picture is asphalt grey.
    const Transform& car = player().transform();
    const CarLook& look = player().getComponent<CarIdentity>()->look;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 ground = car.position() + car.right() * (side * (look.width / 2 + 0.9f)) +
                            Vec3{0, -car.position().y + 0.01f, 0};
        const Vec2 at = onScreen(ground);
        ASSERT_GT(at.x, 3);
        ASSERT_LT(at.x, kWidth - 3);
        const Color c = test::averageColor(picture, int(at.x) - 2, int(at.y) - 2, 4, 4);
        EXPECT_NEAR(c.r, c.b, 0.08f) << side;
        EXPECT_NEAR(c.g, c.b, 0.08f) << side;
        EXPECT_GT(c.r, 0.15f);
        EXPECT_LT(c.r, 0.5f);
    }
    // The whole field, the track and the race screen in few draws.
    EXPECT_LE(renderer->stats().drawCalls, 100);
    const int cars = 1 + static_cast<int>(loadLevelFile(levelFile(1)).opponents.size());
    EXPECT_GE(renderer->stats().itemsDrawn + renderer->stats().itemsCulled, cars * 6);
}

TEST_F(RaceVisuals, EveryCarHasItsModelAndTheCameraChasesThePlayer) {
    for (SceneObject* root : world.rootObjects()) {
        if (!root->getComponent<CarIdentity>())
            continue;
        Transform* model = root->transform().find("Model");
        ASSERT_TRUE(model) << root->name();
        for (const char* part : {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR", "Shadow"})
            EXPECT_TRUE(model->find(part) &&
                        model->find(part)->sceneObject().getComponent<MeshRenderer>())
                << root->name() << " " << part;
    }
    keys->press("up");
    runSeconds(5);
    const Transform& car = player().transform();
    const Vec3 toCamera = world.find("Main Camera")->transform().position() - car.position();
    EXPECT_LT(dot(toCamera, car.forward()), -4) << "behind the car";
    EXPECT_GT(toCamera.y, 1.5f) << "above it";
}

TEST_F(RaceVisuals, WheelsTurnWithTheSteeringAndSpinWithTheSpeed) {
    keys->press("up");
    runSeconds(5);
    Transform& model = *player().transform().find("Model");
    Transform& front = *model.find("WheelFL");
    Transform& rear = *model.find("WheelRL");
    EXPECT_LT(angleBetween(front.localRotation(), rear.localRotation()), 2) << "straight ahead";
    const Quat before = rear.localRotation();
    runSeconds(0.05f);
    EXPECT_GT(angleBetween(before, rear.localRotation()), 3) << "rolling";

    keys->press("left");
    runSeconds(0.5f);
    // The front wheels' axles turn about the up axis; the rear ones stay across the car.
    const Vec3 frontAxle = front.localRotation() * Vec3::right();
    const Vec3 rearAxle = rear.localRotation() * Vec3::right();
    EXPECT_GT(std::fabs(frontAxle.z), 0.1f) << frontAxle.z;
    EXPECT_LT(std::fabs(rearAxle.z), 0.05f) << rearAxle.z;
}

TEST_F(RaceVisuals, TyresThatSkidLeaveDarkMarksOnTheRoadAndTyresThatGripNone) {
    const TyreMarks& marks = *world.find("TyreMarks")->getComponent<TyreMarks>();
    keys->press("up");
    runSeconds(8);
    EXPECT_EQ(marks.marks(), 0u) << "driving straight";
    // Braking hard in a turn asks the tyres for more than they hold.
    keys->release("up");
    keys->press("down");
    keys->press("right");
    runSeconds(0.6f);
    keys->releaseAll();
    runSeconds(0.3f);
    ASSERT_GT(marks.marks(), 4u);
    const Texture picture = renderer->readFrame();
    // Where a mark lies the road is darker than beside it.
    const Transform& car = player().transform();
    const auto* mesh = world.find("TyreMarks")->getComponent<MeshRenderer>()->mesh().get();
    ASSERT_TRUE(mesh && mesh->vertices.size() >= 4);
    const size_t n = mesh->vertices.size();  // the newest mark: the last four corners
    const Vec3 mark = (mesh->vertices[n - 4] + mesh->vertices[n - 2]) * 0.5f;
    const Vec2 on = onScreen(mark);
    const Vec2 beside = onScreen(mark + car.right() * 1.2f);
    ASSERT_GT(on.x, 2);
    ASSERT_LT(on.x, kWidth - 2);
    const Color dark = test::averageColor(picture, int(on.x) - 1, int(on.y) - 1, 2, 2);
    const Color road = test::averageColor(picture, int(beside.x) - 1, int(beside.y) - 1, 2, 2);
    EXPECT_LT(dark.r + dark.g + dark.b, road.r + road.g + road.b - 0.1f);
}

TEST_F(RaceVisuals, PathNodesShowTheirColoursBehindTheDebugKey) {
    keys->press("up");
    runSeconds(9);
    SceneObject& path = *world.find("Path");
    auto shown = [&] {
        int n = 0;
        for (const Transform* node : path.transform().children())
            n += node->sceneObject().getComponent<MeshRenderer>()->enabled();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    keys->press("n");
    world.runFrame(1.0f / 60);
    keys->release("n");
    world.runFrame(1.0f / 60);
    EXPECT_EQ(shown(), static_cast<int>(path.transform().childCount()));
    int red = 0;
    for (const Transform* node : path.transform().children())
        red += node->sceneObject().getComponent<MeshRenderer>()->material().color() == Color::red();
    EXPECT_GE(red, 1) << "the target node is coloured";
    keys->press("n");
    world.runFrame(1.0f / 60);
    EXPECT_EQ(shown(), 0);
}

// The sky across the top of each level's picture is its own scenery's, not another's.
TEST(LevelScenery, EachLevelIsDressedInTheSceneryItsFileNames) {
    const LevelSet levels = loadShippedLevels();
    ASSERT_GE(levels.size(), 3u);
    auto skyOf = [](const LevelData& level) {
        const LevelData::Scenery& s = level.scenery;
        return Color{(s.sky.r + s.horizon.r) / 2, (s.sky.g + s.horizon.g) / 2,
                     (s.sky.b + s.horizon.b) / 2, 1};
    };
    for (const auto& [number, level] : levels) {
        SCOPED_TRACE("level " + std::to_string(number));
        prefs::deleteAll();
        Communicator::DestroyInstance();
        World world;
        auto context = OffscreenContext::create({kWidth, kHeight});
        ASSERT_TRUE(context);
        auto& renderer = world.addSystem<RenderSystem>(std::move(context));
        registerScenes(world, levels, RaceSetup{});
        world.loadSceneNow(number + 1);
        for (int k = 0; k < 10; ++k)
            world.runFrame(1.0f / 60);
        const Color top = test::averageColor(renderer.readFrame(), 0, kHeight - 20, kWidth, 20);
        int nearest = 0;
        float best = 10;
        for (const auto& [other, otherLevel] : levels) {
            const float d = test::colorDistance(top, skyOf(otherLevel));
            if (d < best) {
                best = d;
                nearest = other;
            }
        }
        EXPECT_EQ(nearest, number);
        Communicator::DestroyInstance();
    }
}

TEST(RaceVisualsHeadless, AWorldThatDrawsNothingIsNotDressed) {
    prefs::deleteAll();
    Communicator::DestroyInstance();
    World world;
    scene_physics::ensurePhysics(world);
    registerScenes(world, loadShippedLevels(), RaceSetup{});
    world.loadSceneNow(2);
    for (SceneObject* root : world.rootObjects())
        EXPECT_FALSE(root->transform().find("Model")) << root->name();
    EXPECT_FALSE(world.find("Scenery"));
    EXPECT_TRUE(world.find("Main Camera")->getComponent<screenshots_>());
    Communicator::DestroyInstance();
}

// The ten garage cars, each drawn alone from the same place: no two pictures alike.
TEST(CarModels, TheTenGarageCarsLookDifferent) {
    World world;
    auto context = OffscreenContext::create({160, 90});
    ASSERT_TRUE(context);
    auto& renderer = world.addSystem<RenderSystem>(std::move(context));
    SceneObject& sun = world.createObject("Sun");
    sun.addComponent<Sun>();
    sun.transform().setRotation(Quat::euler(50, -40, 0));
    SceneObject& cam = world.createObject("Main Camera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({4, 2.5f, -5});
    cam.transform().lookAt(Vec3{0, 0, 0});
    std::vector<Texture> pictures;
    for (const CarData& car : loadGarage()) {
        SceneObject& holder = world.createObject(car.id);
        buildCarModel(world, car.look, holder.transform());
        world.runFrame(1.0f / 60);
        pictures.push_back(renderer.readFrame());
        world.destroyImmediate(holder);
    }
    ASSERT_EQ(pictures.size(), 10u);
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(test::meanDifference(pictures[a], pictures[b]), 0.01f) << a << " and " << b;
    }
}

}  // namespace
}  // namespace lapline
