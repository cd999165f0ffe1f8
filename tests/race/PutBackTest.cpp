#include <gtest/gtest.h>

#include <cmath>

#include "RaceFixture.h"
#include "race/CarRecovery.h"
#include "race/DeadZonePlayer.h"
#include "race/RecoveryRule.h"

namespace lapline::test {
namespace {

// A round track of 30 nodes, 250 m radius (about 52 m apart), driven anticlockwise seen from
// above; the finish line lies 10 m past the final node.
class PutBackRuleTest : public ::testing::Test {
protected:
    static constexpr int kNodes = 30;
    PathLine path{[] {
        std::vector<Vec3> nodes;
        for (int k = 0; k < kNodes; ++k) {
            const float a = 2 * 3.14159265f * static_cast<float>(k) / kNodes;
            nodes.push_back({250 * std::sin(a), 1, 250 * std::cos(a)});
        }
        return nodes;
    }()};
    const float lineAt = path.nodeDistance(kNodes - 1) + 10;
    const FinishLineZone line{path.pointAt(lineAt), 1};

    // The car `d` metres past the line along the path (before it when negative), `side`
    // metres off the path to the left.
    Vec3 carAt(float d, float side = 0) const {
        const float s = lineAt + d;
        const Vec3 along = path.directionAt(s);
        return path.pointAt(s) + Vec3{-along.z, 0, along.x} * side;
    }
    // Where the rule puts it, in metres past the line (wrapped: before it when negative).
    float putBack(float d, int lastTarget, bool touching, float side = 0) const {
        const PutBackCar car{carAt(d, side), 2.1f, 0.9f, touching};
        const auto placement = recoveryPlacement(path, lastTarget, car, line);
        EXPECT_TRUE(placement);
        const float s = path.locate(placement->position);
        EXPECT_LT(distance(placement->position, path.pointAt(s)), 1e-2f) << "on the path";
        EXPECT_GT(dot(placement->facing, path.directionAt(s)), 0.999f) << "facing along it";
        return path.ahead(lineAt, s);
    }
};

TEST_F(PutBackRuleTest, MidLapTheCarGoesBackOnThePathBehindWhereItWas) {
    auto expectAt = [&](float got, float wanted) {
        EXPECT_NEAR(path.ahead(path.wrap(wanted), got), 0, 0.05f) << "wanted " << wanted;
    };
    // Mid-lap, 7 m off the path: its projection, stepped back.
    const float mid = path.nodeDistance(12) + 20 - lineAt;
    expectAt(putBack(mid, 12, false, 7), mid - kPutBackStep);
    // A node counts as reached 60 m early: the car is put back where it is, not on that node.
    const float early = path.nodeDistance(14) - 55 - lineAt;
    expectAt(putBack(early, 14, false), early - kPutBackStep);
    // Before node 0 on the first lap: the grid lies before the line, and the car stays there.
    expectAt(putBack(-30, 0, false), -30 - kPutBackStep);
    expectAt(putBack(-60, 0, false, -6), -60 - kPutBackStep);
    // Past the line, before node 0 (the final node is still the last one reached).
    expectAt(putBack(40, kNodes - 1, false), 40 - kPutBackStep);
    // Past the line, node 0 reached 60 m early.
    expectAt(putBack(20, 0, false), 20 - kPutBackStep);
}

// Near the line the car never changes sides, and never gains distance.
TEST_F(PutBackRuleTest, NearTheLineTheCarStaysOnItsSide) {
    const float touch = 1 + 2.1f;                    // an aligned car overlaps the trigger
    const float clear = 1 + std::hypot(2.1f, 0.9f);  // any car is clear of it
    struct Case {
        float d;
        bool touching;
    };
    for (const Case c : {Case{-40, false}, Case{-8, false}, Case{-4, false}, Case{-3, true},
                         Case{-0.5f, true}, Case{0.5f, true}, Case{3, true}, Case{4.5f, false},
                         Case{6, false}, Case{9, false}, Case{30, false}}) {
        SCOPED_TRACE("car " + std::to_string(c.d) + " m past the line" +
                     (c.touching ? ", on the trigger" : ""));
        const float put = putBack(c.d, kNodes - 1, c.touching);
        if (c.touching) {
            EXPECT_LT(std::fabs(put), touch) << "still on the trigger: no new entry";
            EXPECT_EQ(put < 0, c.d < 0) << "on its side of the line";
        } else if (c.d < 0) {
            EXPECT_LT(put, -clear) << "before the line and clear of it";
        } else {
            EXPECT_GT(put, clear) << "past the line and clear of it";
        }
        // Moved clear of the trigger past the line at most (clear - touch), else never forward.
        EXPECT_LE(put, std::max(c.d, clear + 0.3f));
        EXPECT_LE(put, c.d + 0.3f);
    }
}

using PutBackTest = RaceFixture;

TEST_F(PutBackTest, StuckFlippedFallenAndDeadZoneCarsGoBackAndAreCounted) {
    load();
    SceneObject& ai = *aiCars[0];
    auto& recovery = ai.addComponent<CarRecovery>();
    reach(ai, 0);
    reach(ai, 1);
    // The path runs along +Z from node 0 at z = 100; the car sits 30 m off it at z = 170.
    ai.transform().setPositionAndRotation({30, 0, 170}, Quat::euler(0, 90, 0));
    ASSERT_TRUE(CarController::recoveryHook);
    CarController::recoveryHook(controller(ai), StuckReason::Flipped);
    EXPECT_NEAR(distance(ai.transform().position(), {0, 0, 170 - kPutBackStep}), 0, 1e-3f);
    EXPECT_NEAR(ai.transform().forward().z, 1, 1e-4f);
    EXPECT_EQ(follower(ai).currentTarget, 2) << "progress is kept";
    EXPECT_EQ(recovery.putBacks, 1);

    SceneObject& p = player();
    p.addComponent<CarRecovery>();
    auto& deadZone = p.addComponent<DeadZonePlayer>();
    reach(p, 0);
    reach(p, 1);
    p.transform().setPosition({30, -20, 250});
    SceneObject& zone = world.createObject("Abyss");
    zone.setTag("DeadZone");
    world.dispatchContact(p, World::ContactEvent::CollisionContact, with(zone));
    EXPECT_NEAR(distance(p.transform().position(), {0, 0, 250 - kPutBackStep}), 0, 1e-3f);
    EXPECT_EQ(Communicator::GetInstance()->gameState, 0) << "the race goes on";
    EXPECT_EQ(deadZone.resets, 1);
    EXPECT_EQ(p.getComponent<CarRecovery>()->putBacks, 1);
}

TEST_F(PutBackTest, FollowsWhetherTheCarIsOnTheFinishTrigger) {
    load();
    SceneObject& ai = *aiCars[0];
    auto& recovery = ai.addComponent<CarRecovery>();
    SceneObject& fence = world.createObject("Fence");
    fence.setTag("Fence");
    world.dispatchContact(ai, World::ContactEvent::TriggerEnter, with(fence));
    EXPECT_FALSE(recovery.touchingLine());
    world.dispatchContact(ai, World::ContactEvent::TriggerEnter, with(finishLine()));
    EXPECT_TRUE(recovery.touchingLine());
    world.dispatchContact(ai, World::ContactEvent::TriggerExit, with(finishLine()));
    EXPECT_FALSE(recovery.touchingLine());
}

}  // namespace
}  // namespace lapline::test
