/*
 * Checks how a settings type finds its one asset among the JSON files of the resources folder. The
 * fixture writes files into a temporary content folder, and Instance() then picks those whose type
 * entry matches, loads through read() and keeps the result. Files must be written before the first
 * Instance() call of a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "engine/files/SettingsAsset.h"
#include "sdk/singletons/SingletonSettingsAsset.h"
#include "support/TempDir.h"

namespace settings_asset_test {

using lapline::LogCapture;
using lapline::LogLevel;

class GameSettings : public TovarnSDKSlim::SingletonSettingsAsset<GameSettings> {
public:
    std::string gameName = "unset";
    int laps = 3;
    // Each current value is its own fallback, so a missing key keeps the default. A value of the
    // wrong type makes the JSON library throw.
    void read(const nlohmann::json& data) override {
        gameName = data.value("gameName", gameName);
        laps = data.value("laps", laps);
    }
};

// A content folder of its own with the given resource files.
class SettingsAssetTest : public ::testing::Test {
protected:
    // Loaded assets outlive a test, so they are dropped before the folder changes. Otherwise
    // Instance() could return one from an earlier folder.
    void SetUp() override {
        lapline::settingsAssets::unloadAll();
        lapline::folders::setAppData(dir.path());
    }
    void TearDown() override {
        lapline::settingsAssets::unloadAll();
        lapline::folders::reset();
    }
    // The name may contain folders, as in deep/Game.json, so the parents are made first.
    void write(const std::string& name, const std::string& text) {
        const auto path = dir.path() / "resources" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    lapline::test::TempDir dir;
    LogCapture log;
};

TEST_F(SettingsAssetTest, OneAssetIsLoadedFromTheResourcesWithoutALog) {
    write("other.json", R"({"type": "Unrelated", "gameName": "no"})");
    write("broken.json", "{ not json");
    write("deep/Game.json",
          R"({"type": "settings_asset_test.GameSettings", "gameName": "Lapline"})");
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // The name is the path below resources without its extension.
    EXPECT_EQ(settings->name(), "deep/Game");
    EXPECT_EQ(settings->gameName, "Lapline");
    EXPECT_EQ(settings->laps, 3);  // missing members keep their defaults
    EXPECT_EQ(GameSettings::Instance(), settings);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsAssetTest, SeveralAssetsChooseTheFirstWithAnError) {
    // The short type name matches too, not only the qualified one used above.
    write("a.json", R"({"type": "GameSettings", "gameName": "first"})");
    write("b.json", R"({"type": "GameSettings", "gameName": "second"})");
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->gameName, "first");
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[SingletonSettingsAsset] You have more than 1 object of type - "
                             "settings_asset_test.GameSettings. Choosing first."));
}

TEST_F(SettingsAssetTest, MissingOrUnreadableAssetGivesNothingWithAnError) {
    // The type matches, but laps is a string where read() needs an int, so the load fails and the
    // result is the same as for no asset.
    write("bad.json", R"({"type": "GameSettings", "laps": "many"})");
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[SingletonSettingsAsset] Something is wrong. Can't find the object - "
                             "settings_asset_test.GameSettings. Make sure it's on the Resources "
                             "folder."));
}

}  // namespace settings_asset_test
