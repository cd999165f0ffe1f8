#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "race/Countdown.h"
#include "race/RaceTimes.h"

namespace lapline {
namespace {

TEST(RaceTimes, RaceTimesReadAsMinutesSecondsAndHundredths) {
    const std::pair<float, const char*> cases[] = {
        {0, "0:00.00"},       {7.42f, "0:07.42"},  {67.42f, "1:07.42"},  {59.999f, "0:59.99"},
        {600, "10:00.00"},    {-1, "-:--.--"},     {NAN, "-:--.--"},     {INFINITY, "-:--.--"},
        {83.456f, "1:23.45"}, {193.1f, "3:13.10"}, {754.5f, "12:34.50"}, {59.996f, "0:59.99"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(raceTimeText(seconds), text) << seconds;
    EXPECT_EQ(gapText(1.245f), "+1.24");
    EXPECT_EQ(gapText(0), "+0.00");
    EXPECT_EQ(gapText(75.5f), "+1:15.50");
    EXPECT_EQ(gapText(-0.5f), "");
}

TEST(RaceTimes, TheCountdownShowsThreeTwoOneUntilTheStartThenGoForASecond) {
    const std::optional<float> notYet;
    const std::pair<float, const char*> before[] = {
        {0, "3"},    {0.99f, "3"}, {1, "2"}, {1.5f, "2"}, {2.5f, "1"},
        {3.0f, "1"}, {3.5f, "1"},  {-1, ""}, {NAN, ""},
    };
    for (const auto& [t, text] : before)
        EXPECT_EQ(countdown::text(t, notYet), text) << t;
    const float start = 3.0167f;
    EXPECT_EQ(countdown::text(start, start), "GO");
    EXPECT_EQ(countdown::text(start + 0.99f, start), "GO");
    EXPECT_EQ(countdown::text(start + 1, start), "");
    EXPECT_EQ(countdown::text(100, start), "");
}

}  // namespace
}  // namespace lapline
