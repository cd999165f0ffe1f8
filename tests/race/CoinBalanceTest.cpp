/*
 * Runs a one-lap race to its finish with the stored balance 10 below the int32 maximum, so the
 * reward has to stop at the limit in both the preference and poinTs.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RaceFixture.h"

namespace lapline::test {
namespace {

using CoinBalanceTest = RaceFixture;

TEST_F(CoinBalanceTest, ARewardStopsAtTheTopOfTheInt32Range) {
    prefs::setInt("scores", INT_MAX - 10);
    laps = 1;
    load();
    frame(14);
    for (int n = 0; n < nodes; ++n)
        reach(player(), n);
    frame(4);
    crossFinishLine(player());
    frame();
    ASSERT_TRUE(gm->positionWritten);
    EXPECT_EQ(prefs::getInt("scores", 0), INT_MAX);
    EXPECT_EQ(GameManager::poinTs, INT_MAX);
}

}  // namespace
}  // namespace lapline::test
