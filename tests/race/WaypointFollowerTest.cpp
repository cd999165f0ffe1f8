#include <gtest/gtest.h>

#include "RaceFixture.h"

namespace lapline::test {
namespace {

using WaypointFollowerTest = RaceFixture;

Color colourOf(Transform* path, int n) {
    return path->child(static_cast<size_t>(n)).getComponent<Renderer>()->material().color();
}

TEST_F(WaypointFollowerTest, CarWithinReachOfItsFirstTargetAdvancesInTheFirstFrame) {
    opponents = 1;
    world.scenes().add(kLevel, "Level1", [this](World& w) {
        build(w);
        aiCars[0]->transform().setPosition({0, 0, 100.0f - 59.9f});
    });
    world.loadSceneNow(kLevel);
    frame();
    auto& f = follower(*aiCars[0]);
    EXPECT_EQ(f.currentTarget, 1);
    EXPECT_EQ(f.lastTarget, 0);
    EXPECT_EQ(colourOf(path, 0), Color::white());
    EXPECT_EQ(colourOf(path, 1), Color::red());
    EXPECT_EQ(aiCars[0]->transform().find("AI1Pivot")->getComponent<SmoothLookAt>()->target.get(),
              &path->child(1));
}

TEST_F(WaypointFollowerTest, ExactlySixtyUnitsAwayIsNotReached) {
    opponents = 1;
    world.scenes().add(kLevel, "Level1", [this](World& w) {
        build(w);
        aiCars[0]->transform().setPosition({0, 0, 40});
    });
    world.loadSceneNow(kLevel);
    frame();
    EXPECT_EQ(follower(*aiCars[0]).currentTarget, 0);
}

TEST_F(WaypointFollowerTest, FinalNodeWrapsToZeroAndKeepsItsColour) {
    load();
    SceneObject& ai = *aiCars[0];
    for (int n = 0; n < nodes; ++n)
        reach(ai, n);
    auto& f = follower(ai);
    EXPECT_EQ(f.currentTarget, 0);
    EXPECT_EQ(f.lastTarget, nodes - 1);
    EXPECT_EQ(colourOf(path, nodes - 1), Color::red());
    EXPECT_EQ(colourOf(path, 0), Color::red());
    EXPECT_EQ(colourOf(path, 1), Color::white());
}

TEST_F(WaypointFollowerTest, APassCountsOnlyAfterTheFinalNode) {
    laps = 3;
    load();
    SceneObject& ai = *aiCars[0];
    auto& f = follower(ai);
    crossFinishLine(ai);
    EXPECT_EQ(f.lap, 1) << "at the start, before any node";
    for (int n = 0; n < nodes - 1; ++n)
        reach(ai, n);
    crossFinishLine(ai);
    EXPECT_EQ(f.lap, 1) << "before the final node";
    reach(ai, nodes - 1);
    crossFinishLine(ai);
    EXPECT_EQ(f.lap, 2);
    // Back and forth over the line before node 0 counts each pass.
    crossFinishLine(ai);
    EXPECT_EQ(f.lap, 3);
    crossFinishLine(ai);
    EXPECT_EQ(f.lap, 3);
    EXPECT_EQ(Communicator::GetInstance()->finishList[0], "AI1");
    // Other triggers are not the finish line.
    SceneObject& other = world.createObject("Checkpoint");
    world.dispatchContact(ai, World::ContactEvent::TriggerEnter, with(other));
    EXPECT_EQ(Communicator::GetInstance()->currentPositionInList, 1);
}

TEST_F(WaypointFollowerTest, WithOneLapTheFirstValidPassFinishes) {
    laps = 1;
    load();
    lapOf(*aiCars[1]);
    auto stats = Communicator::GetInstance();
    EXPECT_EQ(stats->finishList[0], "AI2");
    EXPECT_EQ(stats->currentPositionInList, 1);
    EXPECT_EQ(stats->gameState, 0) << "only the player's finish ends the player's race";
}

TEST_F(WaypointFollowerTest, FinishedCarIsEnteredAgainAfterAnotherCircuit) {
    laps = 2;
    load();
    SceneObject& ai = *aiCars[0];
    lapOf(ai);
    lapOf(ai);
    lapOf(ai);
    auto stats = Communicator::GetInstance();
    EXPECT_EQ(follower(ai).lap, 2);
    EXPECT_EQ(stats->finishList[0], "AI1");
    EXPECT_EQ(stats->finishList[1], "AI1");
    EXPECT_EQ(stats->currentPositionInList, 2);
}

TEST_F(WaypointFollowerTest, PlayerCarTracksLapsButNeverWritesTheAIFieldsUntilItFinishes) {
    laps = 2;
    load();
    frame(14);
    SceneObject& p = player();
    auto& car = controller(p);
    car.AImotorInput = -7;
    car.AIsteerInput = -7;
    lapOf(p);
    frame();
    EXPECT_EQ(Communicator::GetInstance()->currentLap, 2);
    EXPECT_EQ(car.AImotorInput, -7);
    EXPECT_EQ(car.AIsteerInput, -7);
    lapOf(p);
    frame();
    EXPECT_EQ(car.AImotorInput, 1.0f) << "the follower drives the player's car after its finish";
}

TEST_F(WaypointFollowerTest, OpponentDrivesAtFullThrottleSteeringByThePivotYaw) {
    load();
    SceneObject& ai = *aiCars[0];
    Transform* pivot = ai.transform().find("AI1Pivot");
    pivot->setLocalEulerAngles({0, 20, 0});
    frame();
    EXPECT_EQ(controller(ai).AImotorInput, 1.0f);
    EXPECT_FLOAT_EQ(controller(ai).AIsteerInput, 0.5f);
    pivot->setLocalEulerAngles({0, 180, 0});
    frame();
    EXPECT_FLOAT_EQ(controller(ai).AIsteerInput, 0.5f) << "dead band keeps the last value";
}

TEST(SteeringTableTest, Rows) {
    struct Row {
        float yaw, expected;
    };
    const float prev = 0.123f;
    const Row rows[] = {{20, 0.5f},   {340, -0.5f},     {90, 1},        {270, -1},
                        {1, 0.025f},  {39.9f, 0.9975f}, {321, -0.975f}, {179.4f, 1},
                        {180.6f, -1}, {319.8f, -1},     {0, prev},      {40, prev},
                        {180, prev},  {179.5f, prev},   {180.5f, prev}, {319.95f, prev},
                        {320, prev},  {359.995f, prev}};
    for (const Row& r : rows)
        EXPECT_NEAR(AICarController::steerFor(r.yaw, prev), r.expected, 1e-4f) << "yaw " << r.yaw;
}

TEST_F(WaypointFollowerTest, FenceContactSetsAndClearsIsColliding) {
    load();
    SceneObject& ai = *aiCars[0];
    SceneObject& fence = world.createObject("Fence");
    fence.setTag("Fence");
    SceneObject& ground = world.createObject("Ground");
    world.dispatchContact(ai, World::ContactEvent::CollisionContact, with(ground));
    EXPECT_FALSE(follower(ai).isColliding);
    world.dispatchContact(ai, World::ContactEvent::CollisionContact, with(fence));
    EXPECT_TRUE(follower(ai).isColliding);
    world.dispatchContact(ai, World::ContactEvent::CollisionEnd, with(fence));
    EXPECT_FALSE(follower(ai).isColliding);
}

}  // namespace
}  // namespace lapline::test
