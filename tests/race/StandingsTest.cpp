#include <gtest/gtest.h>

#include <algorithm>

#include "RaceFixture.h"

namespace lapline::test {
namespace {

using StandingsTest = RaceFixture;

std::vector<std::int32_t> progresses(const PositionManager& pm) {
    std::vector<std::int32_t> p;
    for (const auto& c : pm.cars)
        p.push_back(c->getComponent<AICarController>()->progress());
    return p;
}

TEST_F(StandingsTest, ReverseOrderSortsInOneSwapPerStep) {
    for (int n : {2, 3, 5, 8}) {
        opponents = n - 1;
        load();
        // Progress grows with the index, so the list starts in exactly reverse order.
        for (size_t k = 0; k < standings->cars.size(); ++k)
            follower(*standings->cars[k]).lap = static_cast<std::int32_t>(k) + 1;
        standings->i = 0;
        int swaps = 0;
        int steps = 0;
        while (!std::is_sorted(standings->cars.begin(), standings->cars.end(),
                               [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
                                   return follower(*a).progress() > follower(*b).progress();
                               })) {
            const auto before = progresses(*standings);
            standings->standingsStep();
            ++steps;
            const auto after = progresses(*standings);
            int changed = 0;
            for (size_t k = 0; k < before.size(); ++k)
                changed += before[k] != after[k];
            ASSERT_TRUE(changed == 0 || changed == 2);
            swaps += changed / 2;
            ASSERT_LT(steps, 1000);
        }
        EXPECT_EQ(swaps, n * (n - 1) / 2) << n << " cars";
    }
}

TEST_F(StandingsTest, TwoCarsCompareTheSamePairEveryStep) {
    opponents = 1;
    load();
    for (int k = 0; k < 5; ++k) {
        standings->standingsStep();
        EXPECT_EQ(standings->i, 0);
    }
}

TEST_F(StandingsTest, TiesNeverSwapAndASingleOvertakeTakesOneSwap) {
    opponents = 3;
    load();
    const auto order = standings->cars;
    for (int k = 0; k < 10; ++k)
        standings->standingsStep();
    EXPECT_EQ(standings->cars, order);
    // The last car passes the one before it.
    follower(*order[3]).currentTarget = 1;
    follower(*order[2]).currentTarget = 0;
    while (standings->i != 2)
        standings->standingsStep();
    standings->standingsStep();
    EXPECT_EQ(standings->cars[2], order[3]);
    EXPECT_EQ(standings->cars[3], order[2]);
}

TEST_F(StandingsTest, PhysicsStepsRefreshTheLivePositionText) {
    opponents = 2;
    load();
    follower(*aiCars[0]).lap = 2;
    follower(*aiCars[1]).lap = 3;
    frame(20);  // 5 s, 250 physics steps
    EXPECT_EQ(standings->cars[2].get(), &player());
    EXPECT_EQ(Communicator::GetInstance()->currentPositionRunTime, "3rd");
    EXPECT_EQ(positionLabel->text(), "3rd/3");
}

TEST_F(StandingsTest, LivePositionBeyondEleventhIsEmpty) {
    opponents = 11;
    load();
    for (size_t k = 0; k + 1 < standings->cars.size(); ++k)
        follower(*standings->cars[k + 1]).lap = 5;
    for (int k = 0; k < 200; ++k)
        standings->standingsStep();
    ASSERT_EQ(standings->cars[11].get(), &player());
    EXPECT_EQ(standings->GetPlayerPositionNow(), "");
}

TEST_F(StandingsTest, FinalPositionFromTheFinishList) {
    load();
    auto stats = Communicator::GetInstance();
    stats->finishList[0] = "Player";
    EXPECT_EQ(standings->GetPlayerPosition(), "1st");
    EXPECT_EQ(stats->currentPositionInList, 1);

    stats->finishList[0] = "AI1";
    stats->finishList[11] = "Player";
    stats->currentPositionInList = 12;
    EXPECT_EQ(standings->GetPlayerPosition(), "");
    EXPECT_EQ(stats->currentPositionInList, 12);

    stats->finishList[11] = "";
    stats->currentPositionInList = 4;
    EXPECT_EQ(standings->GetPlayerPosition(), "");
    EXPECT_EQ(stats->currentPositionInList, 4);
}

}  // namespace
}  // namespace lapline::test
