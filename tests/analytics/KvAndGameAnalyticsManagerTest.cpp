#include <string>
#include <vector>

#include "AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"

namespace analytics_test {
namespace {

using TovarnSDKSlim::kv;

TEST(Kv, SettingAValueClearsTheOthersAndReadersTakeTheFirstFlagSet) {
    kv record;
    record.key = "k";
    record.SetValueString("text");
    record.SetValueLong(5);
    EXPECT_FALSE(record.IsString);
    EXPECT_EQ(record.valueString, "");
    EXPECT_EQ(record.Read(), kv::Value(std::int64_t{5}));
    record.ClearValues();
    EXPECT_EQ(record.key, "k");
    EXPECT_EQ(record.Read(), std::nullopt);

    // Flags set by hand: text wins over integer, integer over real.
    record.IsLong = record.IsDouble = true;
    record.valueDouble = 2.5;
    EXPECT_EQ(record.Read(), kv::Value(std::int64_t{0}));
    record.IsString = true;
    EXPECT_EQ(record.Read(), kv::Value(std::string()));
}

TEST_F(AnalyticsTest, FactoriesFillEachKindOfValue) {
    TestManager& manager = addManager();
    const kv text = manager.kv("a", "x");
    const kv integer = manager.kv("b", -7);
    const kv real = manager.kv("c", 0.25f);
    const kv flag = manager.kv("d", false);
    EXPECT_TRUE(text.IsString && text.valueString == "x" && text.key == "a");
    EXPECT_TRUE(integer.IsLong && integer.valueLong == -7 && !integer.IsString);
    EXPECT_TRUE(real.IsDouble && real.valueDouble == 0.25 && !real.IsLong);
    EXPECT_TRUE(flag.IsString && flag.valueString == "False");
}

TEST_F(AnalyticsTest, TheGameLevelManagerSendsProgressionOnceInitialised) {
    using lapline::services::GAProgressionStatus;
    lapline::AnalyticsManager::GA_Event(GAProgressionStatus::Start, "Level1");
    EXPECT_TRUE(callsOf("GameAnalytics").empty());

    world.createObject().addComponent<lapline::AnalyticsManager>();
    world.runFrame(kFrame);
    lapline::AnalyticsManager::GA_Event(GAProgressionStatus::Complete, "Level1");
    EXPECT_EQ(callsOf("GameAnalytics"),
              (std::vector<std::string>{"initialize {}",
                                        R"(newProgressionEvent {"status":2,"progression01":"1.0",)"
                                        R"("progression02":"Level1","score":0})"}));
}

}  // namespace
}  // namespace analytics_test
