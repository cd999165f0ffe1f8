/*
 * Puts an opponent back on the track around the finish line and checks that its lap count stays
 * right. SetUp runs level 1 past the start and rebuilds the opponent's path as a PathLine, on
 * which the finish line has a fixed distance. Each test then places the car relative to that line,
 * lets it drive, calls putBack() and runs on to catch a late second count.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "race/AICarController.h"
#include "race/CarRecovery.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "race/PathLine.h"
#include "race/Vehicle.h"
#include "scenes/LevelScene.h"

namespace lapline {
namespace {

// On level 1 with real physics: an opponent on lap 2 drives over the line and is put back
// at a chosen moment; the lap it has must not change by the put-back.
class PutBackRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs::deleteAll();
        Communicator::DestroyInstance();
        RaceSetup setup;
        // Enough laps that reaching lap 3 does not end the race in the middle of a test.
        setup.laps = 5;
        registerScenes(world, {{1, loadLevelFile(levelFile(1))}}, setup);
        world.loadSceneNow(2);
        // Waits half a second beyond the start delay, so the race is under way before a test moves
        // the car.
        while (world.time().timeSinceLevelLoad < GameManager::kStartDelay + 0.5f)
            frame();
        gm = world.find("GameManager")->getComponent<GameManager>();
        car = gm->aiCars[0].get();
        follower = car->getComponent<AICarController>();
        std::vector<Vec3> nodes;
        for (const Transform* node : follower->pathNodeArray->children())
            nodes.push_back(node->position());
        // Built from the same nodes the follower steers by, so distances here match its route. The
        // path is optional because the nodes exist only after the level has loaded.
        path.emplace(nodes);
        lineAt = path->locate(world.findWithTag("FinishLine")->transform().position());
    }
    void TearDown() override { Communicator::DestroyInstance(); }

    void frame() { world.runFrame(1.0f / 60); }
    // Metres along the path from the line to the car, negative while the car is still short of it:
    // about -20 after place(-20).
    float pastLine() const {
        return path->ahead(lineAt, path->locate(car->transform().position()));
    }
    // The car d metres past the line, on lap 2, having reached the final node.
    void place(float d) {
        // The lap and both targets are set together so that the follower's next crossing completes
        // lap 2, whatever it did before.
        follower->lap = 2;
        follower->lastTarget = follower->nodeCount() - 1;
        follower->currentTarget = 0;
        car->getComponent<CarController>()->resetTo(path->pointAt(lineAt + d),
                                                    path->directionAt(lineAt + d));
    }
    // Runs until the condition holds, at most `seconds`.
    template <class Condition>
    bool runUntil(Condition condition, float seconds) {
        // Counts simulated seconds and tests before each step, so a condition that already holds
        // costs no frame. The check after the loop covers the last frame.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }

    // Declared first and so destroyed last; the raw pointers below refer to objects it holds.
    World world;
    GameManager* gm = nullptr;
    SceneObject* car = nullptr;
    AICarController* follower = nullptr;
    std::optional<PathLine> path;
    float lineAt = 0;
};

TEST_F(PutBackRaceTest, PutBackJustAfterTheLineDoesNotCountTheLapAgain) {
    // All four distances use the same world; place() sets the car back to lap 2 for each pass.
    for (const float after : {0.0f, 2.0f, 6.0f, 30.0f}) {
        SCOPED_TRACE("put back " + std::to_string(after) + " m after the lap counted");
        place(-40);
        ASSERT_TRUE(runUntil([&] { return follower->lap == 3; }, 10));
        const float at = pastLine();
        ASSERT_TRUE(runUntil([&] { return pastLine() >= at + after; }, 5));
        const float before = pastLine();
        car->getComponent<CarRecovery>()->putBack();
        EXPECT_LE(pastLine(), before + 0.01f) << "no distance gained";
        // The lap may be counted slightly before the line. Only a car already past it must stay
        // past it.
        if (before >= 0) {
            EXPECT_GT(pastLine(), -0.01f) << "not back across the line";
        }
        // Three more seconds of driving, so that a second count would show in the lap number.
        for (int k = 0; k < 180; ++k)
            frame();
        EXPECT_EQ(follower->lap, 3);
    }
}

TEST_F(PutBackRaceTest, PutBackBeforeTheLineCountsTheLapOnce) {
    place(-20);
    car->getComponent<CarRecovery>()->putBack();
    // Put back from 20 m short, the car must land further back still, so it has yet to cross and
    // earn the lap.
    EXPECT_LT(pastLine(), -20.0f);
    ASSERT_TRUE(runUntil([&] { return follower->lap == 3; }, 10));
    for (int k = 0; k < 180; ++k)
        frame();
    EXPECT_EQ(follower->lap, 3);
}

}  // namespace
}  // namespace lapline
