#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OvalTrack.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/OnScreenControls.h"

namespace lapline {
namespace {

class CarTest : public ::testing::Test {
protected:
    CarTest() {
        world.addSystem<Input>().setSource(keys);
        world.createObject("Ground").addComponent<PlaneCollider>();
    }
    ~CarTest() override {
        CarController::startUpHook = nullptr;
        CarController::recoveryHook = nullptr;
    }

    CarController& car(Vec3 position = {}, Quat rotation = Quat::identity()) {
        SceneObject& o = world.createObject("Car");
        o.setTag("Player");
        o.transform().setPositionAndRotation(position + Vec3{0, CarSettings{}.rideHeight(), 0},
                                             rotation);
        return addCarPhysics(o);
    }

    // A wall across the road at z, the given width.
    void wall(float z, float width) {
        SceneObject& o = world.createObject("Wall");
        o.transform().setPosition({0, 1, z});
        o.addComponent<BoxCollider>().setSize({width, 2, 1});
    }
    // An AI-driven car at the origin, flat out, whose put-backs are noted.
    CarController& flatOut(std::vector<StuckReason>& reasons) {
        CarController::recoveryHook = [&reasons](CarController&, StuckReason why) {
            reasons.push_back(why);
        };
        CarController& c = car();
        c.canControl = true;
        c.isAI = true;
        c.AImotorInput = 1;
        return c;
    }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            world.runFrame(1 / 60.0f);
    }

    World world;
    Physics& physics = world.addSystem<Physics>();
    std::shared_ptr<ScriptedInput> keys = std::make_shared<ScriptedInput>();
};

TEST_F(CarTest, WithoutControlTheCarDoesNotDrive) {
    CarController& c = car();
    c.isAI = true;
    c.AImotorInput = 1;
    keys->press("up");
    run(0.5f);  // settles on its springs
    const Vec3 start = c.transform().position();
    run(3);
    EXPECT_LT(distance(c.transform().position(), start), 0.02f);
    EXPECT_LT(c.speedKmh(), 0.1f);
}

TEST_F(CarTest, AiThrottleDrivesForwardAlongPlusZ) {
    CarController& c = car();
    c.canControl = true;
    c.isAI = true;
    c.AImotorInput = 1;
    run(4);
    const Vec3 p = c.transform().position();
    EXPECT_GT(p.z, 25);
    EXPECT_LT(std::fabs(p.x), 0.2f);
    EXPECT_GT(c.speedKmh(), 50);
    EXPECT_NEAR(c.speedKmh(), c.getComponent<RigidBody>()->velocity().length() * 3.6f, 1e-3f);
    EXPECT_NEAR(c.forwardSpeed() * 3.6f, c.speedKmh(), 0.5f);
    EXPECT_EQ(c.wheelsOnGround(), 4);

    const float driving = c.speedKmh();
    c.AImotorInput = 0;  // coasts down, keeps to its line
    run(10);
    EXPECT_LT(c.speedKmh(), driving - 10);
    EXPECT_LT(std::fabs(c.transform().position().x), 0.5f);
}

TEST_F(CarTest, PositiveSteeringTurnsTowardPositiveYaw) {
    for (float steer : {0.5f, -0.5f}) {
        CarController& c = car({steer * 100, 0, 0});
        c.canControl = true;
        c.isAI = true;
        c.AImotorInput = 1;
        c.AIsteerInput = steer;
        run(2.5f);
        const float yaw = c.transform().eulerAngles().y;
        const float dx = c.transform().position().x - steer * 100;
        if (steer > 0) {
            EXPECT_GT(yaw, 20);
            EXPECT_LT(yaw, 180);
            EXPECT_GT(dx, 2);
        } else {
            EXPECT_GT(yaw, 180);
            EXPECT_LT(yaw, 340);
            EXPECT_LT(dx, -2);
        }
        EXPECT_GT(c.transform().up().y, 0.95f);  // turns flat
        world.destroyImmediate(c.sceneObject());
    }
}

// Which way the player's input turns the car after a second, for each steering mode.
TEST_F(CarTest, PlayerInputDrivesThroughEachSteeringMode) {
    struct Case {
        int controlSetting;
        std::string key;  // held with "up"
        float wheel;      // on-screen steering wheel
        float tiltX;      // accelerometer
        int turn;         // +1 right, -1 left, 0 straight
    };
    const std::vector<Case> cases = {
        {0, "right", 0, 0, +1}, {0, "left", 0, 0.4f, -1},  // tilt is ignored with buttons
        {1, "", 0, 0.4f, +1},   {1, "", 0, -0.03f, 0},     // inside the dead zone
        {2, "", -1, 0, -1},     {2, "right", 0, 0, 0},     // keys do not steer the wheel mode
    };
    OnScreenControls& ui = OnScreenControls::of(world);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        CarController& c = car({static_cast<float>(i) * 50, 0, 0});
        c.canControl = true;
        c.AImotorInput = 1;  // not read: the player drives
        c.AIsteerInput = -1;
        ASSERT_TRUE(c.applyControlSettings(k.controlSetting));
        keys->releaseAll();
        keys->press("up");
        if (!k.key.empty())
            keys->press(k.key);
        keys->setAcceleration({k.tiltX, -1, 0});
        ui.steeringWheel = k.wheel;
        run(1.5f);
        const float dx = c.transform().position().x - static_cast<float>(i) * 50;
        EXPECT_GT(c.transform().position().z, 3);
        if (k.turn == 0) {
            EXPECT_NEAR(dx, 0, 0.1f);
        } else {
            EXPECT_GT(dx * static_cast<float>(k.turn), 0.5f);
        }
        world.destroyImmediate(c.sceneObject());
    }
}

TEST_F(CarTest, OnScreenPedalsAndControlSettings) {
    CarController& c = car();
    c.canControl = true;
    OnScreenControls::of(world).accelerate = true;
    run(2);
    EXPECT_GT(c.forwardSpeed(), 5);
    OnScreenControls::of(world).accelerate = false;
    OnScreenControls::of(world).brake = true;
    run(3);
    EXPECT_LT(c.forwardSpeed(), -1);  // braked to a stop, then reversing

    EXPECT_TRUE(c.applyControlSettings(2));
    EXPECT_FALSE(c.applyControlSettings(3));
    EXPECT_FALSE(c.applyControlSettings(-1));
    EXPECT_EQ(c.steeringMode, SteeringMode::Wheel);

    world.scenes().add(0, "Empty", [](World&) {});
    world.loadSceneNow(0);  // a scene change lets go of the on-screen controls
    EXPECT_FALSE(OnScreenControls::of(world).brake);
}

TEST_F(CarTest, StartUpHookRunsOnceBeforeTheFirstFrame) {
    std::vector<std::string> seen;
    CarController::startUpHook = [&](CarController& c) {
        seen.push_back(c.tag());
        if (c.compareTag("Player"))
            c.canControl = true;
    };
    CarController& c = car();
    EXPECT_TRUE(seen.empty());
    run(0.1f);
    EXPECT_EQ(seen, std::vector<std::string>{"Player"});
    EXPECT_TRUE(c.canControl);
}

TEST_F(CarTest, FlippedCarIsPutBackByTheRecoveryHook) {
    std::vector<StuckReason> reasons;
    CarController::recoveryHook = [&](CarController& c, StuckReason why) {
        reasons.push_back(why);
        c.resetTo({10, 0, 20}, {1, -0.5f, 0});  // a node on the ground, facing +X
    };
    LogCapture log;
    CarController& c = car({0, 1, 0}, Quat::euler(0, 0, 180));  // on its roof
    c.canControl = true;
    c.isAI = true;
    c.AImotorInput = 1;
    run(1.5f);
    EXPECT_TRUE(reasons.empty());
    run(1.0f);
    ASSERT_EQ(reasons, std::vector<StuckReason>{StuckReason::Flipped});
    EXPECT_TRUE(log.contains("CarController: Car flipped at (0, 0), putting it back"));
    const Transform& t = c.transform();
    EXPECT_NEAR(t.position().x, 10, 0.5f);  // it drove off a little since
    EXPECT_NEAR(t.position().y, c.settings.rideHeight(), 0.15f);
    EXPECT_GT(t.up().y, 0.99f);
    EXPECT_NEAR(t.eulerAngles().y, 90, 1);
    run(3);
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_GT(c.transform().position().x, 20);  // drives on along +X
}

TEST_F(CarTest, AnAICarWedgedAgainstAWallBacksOut) {
    wall(8, 100);
    std::vector<StuckReason> reasons;
    CarController& c = flatOut(reasons);
    float closest = 100, reversed = 0;
    for (int k = 0; k < 6 * 60; ++k) {
        world.runFrame(1 / 60.0f);
        closest = std::min(closest, 8 - c.transform().position().z);
        reversed = std::min(reversed, c.forwardSpeed());
    }
    EXPECT_LT(closest, 3.0f) << "it reached the wall";
    EXPECT_LT(reversed, -1.0f) << "and backed out";
    EXPECT_TRUE(reasons.empty()) << "without being put back";
}

TEST_F(CarTest, StuckAndFallenCarsAreReported) {
    // Walls just ahead and just behind: backing out does not help.
    wall(2.65f, 10);
    wall(-2.65f, 10);
    std::vector<StuckReason> reasons;
    CarController& c = flatOut(reasons);
    run(6);
    EXPECT_EQ(reasons, std::vector<StuckReason>{StuckReason::Stuck});

    c.stuckLimits.minHeight = 5;  // now it counts as fallen
    run(0.05f);
    EXPECT_EQ(reasons.back(), StuckReason::Fell);
}

TEST_F(CarTest, WithoutAHookACarGoesBackToWhereItLastDroveWell) {
    CarController& c = car();
    c.canControl = true;
    c.isAI = true;
    c.AImotorInput = 1;
    run(3);
    const Vec3 good = c.transform().position();
    c.getComponent<RigidBody>()->teleport(good + Vec3{0, 3, 0}, Quat::euler(0, 0, 170));
    run(3);  // lands on its roof and lies there
    EXPECT_GT(c.transform().up().y, 0.95f);
    EXPECT_NEAR(c.transform().position().x, good.x, 0.5f);
    EXPECT_GT(c.transform().position().z, good.z);  // picked up again from there
}

TEST_F(CarTest, ACopiedCarDrivesOnItsOwn) {
    CarController& original = car();
    original.isAI = true;
    original.AImotorInput = 1;
    original.settings.topSpeedKmh = 60;
    original.sceneObject().setActive(false);  // a template
    SceneObject& copy = world.instantiate(original.sceneObject(), {20, 1, 0}, Quat::identity());
    copy.setActive(true);
    auto& c = *copy.getComponent<CarController>();
    c.canControl = true;
    run(6);
    EXPECT_GT(c.transform().position().z, 30);
    EXPECT_NEAR(c.speedKmh(), 60, 3);
    EXPECT_NEAR(original.transform().position().z, 0, 1e-5f);
}

TEST_F(CarTest, SameInputsGiveTheSameRace) {
    auto race = [] {
        World w;
        w.addSystem<Physics>();
        testing::OvalTrack track;
        track.buildGround(w);
        SceneObject& path = track.buildPath(w);
        std::vector<CarController*> cars;
        for (int i = 0; i < 4; ++i) {
            cars.push_back(&testing::addPathCar(w, track, path, -8.0f * i, i % 2 ? 2.5f : -2.5f,
                                                "Car" + std::to_string(i)));
            cars.back()->canControl = true;
        }
        for (int f = 0; f < 600; ++f)
            w.runFrame(1 / 60.0f);
        std::vector<Vec3> at;
        for (auto* c : cars)
            at.push_back(c->transform().position());
        return at;
    };
    EXPECT_EQ(race(), race());
}

// Full lock held for 3 s at top speed, by the player and by the AI: how far the car turns, the
// most its travel strays from its nose, and how upright it stays.
TEST_F(CarTest, FullLockAtTopSpeedTurnsHardWithoutSpinning) {
    struct Tuning {
        const char* name;
        float topSpeedKmh, engineForce, grip, mass;
    };
    // The slowest and the fastest garage cars, and the defaults.
    const Tuning tunings[] = {
        {"defaults", 110, 6500, 1.6f, 1200},
        {"hatch", 100, 5200, 1.5f, 1100},
        {"racer", 124, 7800, 1.9f, 1000},
    };
    for (const Tuning& t : tunings) {
        for (const bool ai : {false, true}) {
            SCOPED_TRACE(std::string(t.name) + (ai ? " AI" : " player"));
            keys->releaseAll();
            CarController& c = car();
            c.settings.topSpeedKmh = t.topSpeedKmh;
            c.settings.engineForce = t.engineForce;
            c.settings.grip = t.grip;
            c.settings.mass = t.mass;
            c.canControl = true;
            c.isAI = ai;
            c.AImotorInput = 1;
            run(0.5f);
            c.getComponent<RigidBody>()->setVelocity(c.transform().forward() *
                                                     (t.topSpeedKmh / 3.6f));
            c.AIsteerInput = 1;
            keys->press("up");
            keys->press("right");
            float yaw = c.transform().eulerAngles().y;
            float turned = 0, worstSlip = 0, lowestUp = 1;
            for (int i = 0; i < 180; ++i) {
                world.runFrame(1 / 60.0f);
                const Transform& tr = c.transform();
                const float now = tr.eulerAngles().y;
                turned += std::remainder(now - yaw, 360.0f);
                yaw = now;
                const Vec3 v = c.getComponent<RigidBody>()->velocity();
                if (v.length() > 3) {
                    const float slip = std::acos(
                        std::clamp(dot(Vec3{v.x, 0, v.z}.normalized(), tr.forward()), -1.0f, 1.0f));
                    worstSlip = std::max(worstSlip, slip * kRadToDeg);
                }
                lowestUp = std::min(lowestUp, tr.up().y);
            }
            EXPECT_LT(turned, 180) << "far from a full circle";
            EXPECT_LT(worstSlip, 15) << "the tail stays behind the nose";
            EXPECT_GT(lowestUp, 0.9f) << "on its wheels";
            if (!ai) {
                EXPECT_GT(turned, 45) << "still a hard turn";
                // Within what the tyres hold, so the front does not scrub the speed away.
                EXPECT_GT(c.speedKmh(), 0.95f * t.topSpeedKmh);
            }
            world.destroyImmediate(c.sceneObject());
        }
    }
}

TEST_F(CarTest, ThePlayersSteeringEasesInMoreGentlyAtSpeedAndStraightensQuickly) {
    CarController& c = car();
    c.canControl = true;
    run(0.5f);
    auto heldFor = [&](float speedKmh, float seconds) {
        c.getComponent<RigidBody>()->setVelocity(c.transform().forward() * (speedKmh / 3.6f));
        keys->press("right");
        run(seconds);
        return c.steering();
    };
    const float slow = heldFor(10, 0.1f);
    keys->release("right");
    run(0.25f);
    EXPECT_EQ(c.steering(), 0) << "let go, the wheels straighten";
    const float fast = heldFor(c.settings.topSpeedKmh, 0.1f);
    EXPECT_GT(slow, 0.2f);
    EXPECT_LT(fast, slow);
    run(0.5f);
    EXPECT_EQ(c.steering(), 1) << "held, it reaches full lock";
    keys->release("right");
    run(0.15f);
    EXPECT_EQ(c.steering(), 0);
}

}  // namespace
}  // namespace lapline
