#include <gtest/gtest.h>

#include <sqlite3.h>

#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/device/Device.h"
#include "engine/files/Folders.h"
#include "engine/net/WebRequests.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/StoredKeyMerges.h"
#include "headless/HeadlessRace.h"
#include "race/Communicator.h"
#include "services/analytics/AnalyticsClients.h"

namespace lapline {
namespace {

namespace fs = std::filesystem;
using TovarnSDKSlim::AnalyticsManager;

class HeadlessRaceTest : public ::testing::Test {
protected:
    LevelSet levels = loadShippedLevels();
    HeadlessRaceOptions options;

    void SetUp() override {
        SettingsStore::resetShared();
        fs::remove(folders::persistentData() / "settings.sqlite");
        services::resetAnalyticsClients();
        device::clearOpenedUrls();
        options.setup.laps = 1;
        options.setup.cars = 2;
        options.waitForOthers = 30;
    }
    void TearDown() override {
        Communicator::DestroyInstance();
        SettingsStore::resetShared();
    }
};

// `lapline race` enters the level without the start scene's consent gate; the race's finish
// asks for the analytics manager. Without consent none is made and no service starts, and the
// race pays as ever.
TEST_F(HeadlessRaceTest, WithoutConsentARaceStartsNoServiceAndStillPays) {
    const auto requestsBefore = net::WebRequests::startedInProcess();
    const RaceOutcome outcome = runHeadlessRace(levels, options);
    ASSERT_TRUE(outcome.playerFinished);
    EXPECT_TRUE(outcome.reward == 400 || outcome.reward == 1000) << outcome.reward;
    EXPECT_EQ(prefs::getInt("scores", 0), outcome.reward);
    EXPECT_TRUE(AnalyticsManager::IsInstanceNull());
    EXPECT_TRUE(services::analyticsLog().calls().empty());
    EXPECT_FALSE(fs::exists(folders::persistentData() / "analytics.jsonl"));
    EXPECT_EQ(net::WebRequests::startedInProcess(), requestsBefore);
    EXPECT_TRUE(device::openedUrls().empty());
}

// Another game on the same data folder is paid while this race runs: its coins reach the
// balance, but the race reports only its own.
TEST_F(HeadlessRaceTest, TheRewardIsWhatThisRacePaidNotTheBalancesGrowth) {
    prefs::setInt("scores", 100);
    ASSERT_TRUE(prefs::save());
    bool paidElsewhere = false;
    options.report = [&](const RaceLabels&) {
        if (paidElsewhere)
            return;
        SettingsStore other(SettingsStore::shared().file());
        addStoredKeyMerges(other);
        other.setInt("scores", other.getInt("scores") + 1000);
        ASSERT_TRUE(other.save());
        paidElsewhere = true;
    };
    const RaceOutcome outcome = runHeadlessRace(levels, options);
    ASSERT_TRUE(outcome.playerFinished);
    ASSERT_TRUE(paidElsewhere);
    EXPECT_TRUE(outcome.reward == 400 || outcome.reward == 1000) << outcome.reward;
    ASSERT_FALSE(saveRaceResult(SettingsStore::shared()));
    EXPECT_EQ(SettingsStore(SettingsStore::shared().file()).getInt("scores"),
              100 + 1000 + outcome.reward);
}

// The coins were saved at the finish; the level progress waits for the last save, which
// another process's lock stops: the line says which is which.
TEST(SaveRaceResult, APartialSaveSaysWhatWasSavedAndWhatWasNot) {
    const fs::path file = folders::persistentData() / "partial.sqlite";
    fs::remove(file);
    SettingsStore store(file, std::chrono::milliseconds(50));
    store.setInt("scores", 400);
    EXPECT_FALSE(saveRaceResult(store)) << "all saved: nothing to say";
    store.setInt("LevelComplete", 2);
    store.setInt("CompletedLevels", 3);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto partial = saveRaceResult(store);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->rfind("the result was saved in part: the coins were saved, "
                             "CompletedLevels and LevelComplete were not: Settings store ",
                             0),
              0u)
        << *partial;

    store.setInt("scores", 1400);
    const auto none = saveRaceResult(store);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rfind("the result was not saved: ", 0), 0u) << *none;
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_FALSE(saveRaceResult(store));
}

}  // namespace
}  // namespace lapline
