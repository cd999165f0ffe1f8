#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OvalTrack.h"
#include "engine/physics/Physics.h"

namespace lapline {

namespace testing {
void PrintTo(const OvalTrack& track, std::ostream* out) {
    *out << "radius " << track.radius << (track.clockwise ? ", right bends" : ", left bends");
}
}  // namespace testing

namespace {

// Twelve opponents at full throttle, steered by the game's steering table toward waypoints
// 60 apart, drive three laps on their own: nobody flips, sticks or needs putting back.
class OvalLapsTest : public ::testing::TestWithParam<testing::OvalTrack> {};

TEST_P(OvalLapsTest, TwelveCarsDriveThreeLapsUnaided) {
    const testing::OvalTrack track = GetParam();
    World world;
    world.addSystem<Physics>();
    track.buildGround(world);
    SceneObject& path = track.buildPath(world);
    const int nodes = static_cast<int>(path.transform().childCount());
    int recoveries = 0;
    CarController::recoveryHook = [&](CarController&, StuckReason) { ++recoveries; };
    std::vector<CarController*> cars;
    for (int i = 0; i < 12; ++i) {
        cars.push_back(&testing::addPathCar(world, track, path, -8.0f * (i / 2),
                                            i % 2 ? 3.0f : -3.0f, "Car" + std::to_string(i)));
        cars.back()->canControl = true;
    }

    const float seconds = 3 * track.length() / 20;  // 72 km/h on average at least
    float lowestUp = 1, furthestOff = 0;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        world.runFrame(1 / 60.0f);
        for (auto* c : cars) {
            lowestUp = std::min(lowestUp, c->transform().up().y);
            furthestOff = std::max(furthestOff, track.offLine(c->transform().position()));
        }
    }
    CarController::recoveryHook = nullptr;
    for (auto* c : cars) {
        EXPECT_GE(c->getComponent<testing::PathDriver>()->nodesReached, 3 * nodes) << c->name();
    }
    EXPECT_EQ(recoveries, 0);
    EXPECT_GT(lowestUp, 0.9f);
    // The 60-unit reach makes cars aim one or two nodes ahead and cut the bends.
    EXPECT_LT(furthestOff, 50);
}

INSTANTIATE_TEST_SUITE_P(Bends, OvalLapsTest,
                         ::testing::Values(testing::OvalTrack{60, 150, false},
                                           testing::OvalTrack{150, 100, true}),
                         [](const auto& info) {
                             return "Radius" + std::to_string(static_cast<int>(info.param.radius)) +
                                    (info.param.clockwise ? "Right" : "Left");
                         });

}  // namespace
}  // namespace lapline
