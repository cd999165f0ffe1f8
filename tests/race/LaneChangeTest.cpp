/*
 * Drives opponents along a three-lane straight to check when LaneChanger leaves a lane and when it
 * stays. car assembles an opponent from its physics, a look-ahead pivot, a path follower and a
 * lane changer, all set to the middle lane. start must come after the last car, because it hands
 * each one the whole field; run then steps the world at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/AICarController.h"
#include "race/Communicator.h"
#include "race/LaneChanger.h"
#include "race/Vehicle.h"

namespace lapline {
namespace {

// Three straight lanes along +Z, 3 m apart, and opponents on them with real physics.
class LaneChangeTest : public ::testing::Test {
protected:
    LaneChangeTest() {
        // The shared instance is dropped before and after each test, so no race state passes from
        // one to the next.
        Communicator::DestroyInstance();
        world.addSystem<Physics>();
        world.createObject("Ground").addComponent<PlaneCollider>();
        for (const float x : {-3.0f, 0.0f, 3.0f}) {
            Transform& lane = world.createObject("Lane").transform();
            // Nodes stand every 40 m from z = 40 to z = 2400. At 110 km/h a car covers about 611 m
            // in 20 s, so it does not run out of path.
            for (int k = 0; k < 60; ++k) {
                SceneObject& node = world.createObject("Node" + std::to_string(k));
                node.transform().setParent(&lane);
                node.transform().setPosition({x, 1, 40.0f * static_cast<float>(k + 1)});
            }
            lanes.push_back({&lane, x});
        }
    }
    ~LaneChangeTest() override { Communicator::DestroyInstance(); }

    // An opponent on the middle lane at z, driving flat out up to its top speed.
    SceneObject& car(const std::string& name, float z, float topSpeedKmh) {
        SceneObject& c = world.createObject(name);
        c.transform().setPosition({0, CarSettings{}.rideHeight(), z});
        CarSettings settings;
        settings.topSpeedKmh = topSpeedKmh;
        CarController& controller = addCarPhysics(c, settings);
        controller.isAI = true;
        controller.canControl = true;
        SceneObject& pivot = world.createObject(name + "Pivot");
        pivot.transform().setParent(&c.transform(), false);
        pivot.transform().setLocalPosition({0, 1, 0});
        // The pivot rides 1 m above the car and first looks at the opening node of the middle
        // lane.
        pivot.addComponent<SmoothLookAt>().target = &lanes[1].path->child(0);
        auto& follower = c.addComponent<AICarController>();
        follower.pathNodeArray = lanes[1].path;
        follower.temp = &pivot.transform();
        auto& changer = c.addComponent<LaneChanger>();
        changer.lanes = lanes;
        changer.lane = 1;
        field.emplace_back(&controller);
        return c;
    }
    void start() {
        for (CarController* c : world.findComponents<CarController>())
            c->getComponent<LaneChanger>()->field = field;
    }
    void run(float seconds) {
        // The product is cut to whole frames; 20 s gives 1200.
        for (int k = 0; k < static_cast<int>(seconds * 60); ++k)
            world.runFrame(1 / 60.0f);
    }
    static int laneOf(SceneObject& c) { return c.getComponent<LaneChanger>()->lane; }

    World world;
    std::vector<LaneChanger::Lane> lanes;
    std::vector<Ref<CarController>> field;
};

TEST_F(LaneChangeTest, AFasterCarPullsOutAndPasses) {
    // The fast car starts 30 m behind with 60 km/h in hand, about 16.7 m/s, so it could close the
    // gap in roughly two seconds at top speed. If it stayed behind instead of passing, the check
    // on z would fail.
    SceneObject& slow = car("Slow", 30, 50);
    SceneObject& fast = car("Fast", 0, 110);
    start();
    run(20);
    EXPECT_NE(laneOf(fast), 1) << "it left the lane of the slower car";
    EXPECT_EQ(laneOf(slow), 1) << "nobody held the slower car up";
    EXPECT_GT(fast.transform().position().z, slow.transform().position().z + 10);
    // The follower heads for the same node index on its new lane.
    const auto* follower = fast.getComponent<AICarController>();
    // Compares the path objects themselves, so the lane number and the path being followed must
    // have changed together.
    EXPECT_EQ(follower->pathNodeArray.get(), lanes[laneOf(fast)].path.get());
}

TEST_F(LaneChangeTest, CarsOfOnePaceKeepTheirLane) {
    // With equal top speeds the car behind gains nothing by pulling out, so the 30 m gap must not
    // trigger a change.
    SceneObject& ahead = car("Ahead", 30, 100);
    SceneObject& behind = car("Behind", 0, 100);
    start();
    run(20);
    EXPECT_EQ(laneOf(ahead), 1);
    EXPECT_EQ(laneOf(behind), 1);
}

}  // namespace
}  // namespace lapline
