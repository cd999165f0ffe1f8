#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/prefs/StoredKeyMerges.h"
#include "support/TempDir.h"

// Two stores on one file stand for two processes: each read the file when it opened.
namespace lapline {
namespace {

namespace fs = std::filesystem;

// A store file with a balance, a level unlock and a selected car.
fs::path preparedStore(const test::TempDir& dir) {
    const fs::path file = dir.path() / "settings.sqlite";
    SettingsStore first(file);
    first.setInt("scores", 100);
    first.setInt("CompletedLevels", 3);
    first.setInt("SelectedCar", 2);
    EXPECT_TRUE(first.save());
    return file;
}

SettingsStore& withMerges(SettingsStore& store) {
    addStoredKeyMerges(store);
    return store;
}

class TwoProcesses : public ::testing::Test {
protected:
    // Adds a reward as the race finish does: read the balance, add, write.
    static void reward(SettingsStore& store, int coins) {
        store.setInt("scores", store.getInt("scores") + coins);
        ASSERT_TRUE(store.save());
    }

    test::TempDir dir;
    const fs::path file = preparedStore(dir);
    SettingsStore storeA{file}, storeB{file};
    SettingsStore& a = withMerges(storeA);
    SettingsStore& b = withMerges(storeB);
};

TEST_F(TwoProcesses, BothRewardsCount) {
    reward(a, 1000);
    reward(b, 400);
    EXPECT_EQ(SettingsStore(file).getInt("scores"), 1500);
    EXPECT_EQ(b.getInt("scores"), 1500) << "a save shows what the file holds";
    reward(a, 400);
    EXPECT_EQ(SettingsStore(file).getInt("scores"), 1900);
}

TEST_F(TwoProcesses, APurchaseAndARewardBothCount) {
    b.setInt("scores", b.getInt("scores") + 1000);
    a.setInt("scores", a.getInt("scores") - 60);  // a car bought in the other process
    ASSERT_TRUE(a.save());
    ASSERT_TRUE(b.save());
    EXPECT_EQ(SettingsStore(file).getInt("scores"), 1040);
}

// A purchase as the menu makes it: one transaction that reads the stored balance and
// ownership and writes both, or nothing.
SettingsStore::Outcome buy(SettingsStore& store, const std::string& car, int price) {
    return store.saveWith([&](const SettingsStore::Stored& now) -> SettingsStore::Decision {
        const int coins = now.getInt("scores");
        if (coins < price || now.getInt(car) != 0)
            return std::nullopt;
        return std::vector<SettingsStore::Entry>{{"scores", coins - price}, {car, 1}};
    });
}

TEST_F(TwoProcesses, APurchaseIsDecidedOnWhatTheOtherProcessSaved) {
    using Outcome = SettingsStore::Outcome;
    EXPECT_EQ(buy(a, "purchaseState", 100), Outcome::Written);
    // b still has the 100 coins in memory that a has spent.
    EXPECT_EQ(b.getInt("scores"), 100);
    EXPECT_EQ(buy(b, "purchaseState", 100), Outcome::Refused);
    EXPECT_EQ(buy(b, "purchaseState2", 100), Outcome::Refused);
    EXPECT_EQ(b.getInt("scores"), 0) << "a refusal shows the stored balance";
    SettingsStore now(file);
    EXPECT_EQ(now.getInt("scores"), 0);
    EXPECT_EQ(now.getInt("purchaseState"), 1);
    EXPECT_FALSE(now.hasKey("purchaseState2"));
}

TEST_F(TwoProcesses, APurchaseCountsThisProcesssUnsavedReward) {
    b.setInt("scores", b.getInt("scores") + 400);
    a.setInt("scores", a.getInt("scores") + 1000);
    ASSERT_TRUE(a.save());
    EXPECT_EQ(buy(b, "purchaseState3", 1500), SettingsStore::Outcome::Written);
    EXPECT_EQ(SettingsStore(file).getInt("scores"), 0);
    EXPECT_TRUE(b.unsavedKeys().empty());
}

TEST_F(TwoProcesses, UnlocksOnlyGrow) {
    a.setInt("CompletedLevels", 6);
    ASSERT_TRUE(a.save());
    b.setInt("CompletedLevels", 4);  // raised from the 3 it read
    ASSERT_TRUE(b.save());
    EXPECT_EQ(SettingsStore(file).getInt("CompletedLevels"), 6);
}

TEST_F(TwoProcesses, AKeyOneProcessDidNotChangeIsNotOverwritten) {
    a.setInt("SelectedCar", 5);
    ASSERT_TRUE(a.save());
    reward(b, 400);
    EXPECT_EQ(SettingsStore(file).getInt("SelectedCar"), 5);
}

TEST_F(TwoProcesses, WithoutAnotherChangeAValueIsWrittenAsGiven) {
    a.setInt("CompletedLevels", 1);  // lowered on purpose, e.g. by `lapline prefs set`
    a.setInt("scores", 7);
    ASSERT_TRUE(a.save());
    SettingsStore after(file);
    EXPECT_EQ(after.getInt("CompletedLevels"), 1);
    EXPECT_EQ(after.getInt("scores"), 7);
}

TEST_F(TwoProcesses, MergedCoinsStopAtTheTopOfTheRange) {
    a.setInt("scores", INT_MAX - 50);
    ASSERT_TRUE(a.save());
    reward(b, 1000);
    EXPECT_EQ(SettingsStore(file).getInt("scores"), INT_MAX);
}

TEST(SettingsStoreValues, StoredValuesNoWriteMakesReadAsTheDefaultWithAWarning) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    SettingsStore(file).save();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO settings VALUES ('scores', 0, 9999999999),"
                               " ('low', 0, -2147483649), ('text', 0, 'ten'),"
                               " ('huge', 1, 1e300), ('word', 1, 'many'), ('ok', 0, 2147483647)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("scores", 5), 5);
    EXPECT_EQ(store.getInt("low", 5), 5);
    EXPECT_EQ(store.getInt("text", 5), 5);
    EXPECT_EQ(store.getFloat("huge", 1.5f), 1.5f);
    EXPECT_EQ(store.getFloat("word", 1.5f), 1.5f);
    EXPECT_EQ(store.getInt("ok"), 2147483647);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Settings store " + file.string() +
                                 ": \"scores\" holds 9999999999, outside the 32-bit range; it "
                                 "reads as the default"));
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST(SettingsStoreValues, ATransientValueIsReadButNeverSaved) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    SettingsStore store(file);
    store.setInt("SelectedCar", 2);
    ASSERT_TRUE(store.save());
    store.setTransient("SelectedCar", std::int32_t{7});
    EXPECT_EQ(store.getInt("SelectedCar"), 7);
    store.setInt("scores", 5);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(SettingsStore(file).getInt("SelectedCar"), 2);
    EXPECT_EQ(store.getInt("SelectedCar"), 7);
    store.clearTransient("SelectedCar");
    EXPECT_EQ(store.getInt("SelectedCar"), 2);
}

}  // namespace
}  // namespace lapline
