#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crosspromo/Quill_Ads.h"
#include "engine/files/Folders.h"
#include "engine/files/SettingsAsset.h"
#include "engine/prefs/Prefs.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"
#include "race/Communicator.h"
#include "services/ads/AdNetwork.h"
#include "services/promo/MakerServer.h"
#include "support/LoopbackServer.h"

namespace lapline {
namespace {

namespace ads = services::ads;

// First launches played headless, as fast as the frames go, against the maker's server in its
// different moods: what the game waits for outside its frames comes at the same game time
// whatever the machine or the server does.
class OneClockTest : public ::testing::Test {
protected:
    LevelSet levels = loadShippedLevels();
    std::ostringstream transcript, errors;

    void SetUp() override { fresh(); }
    void TearDown() override {
        std::filesystem::remove(userPromoSettings());
        settingsAssets::unloadAll();
        ads::resetAdNetwork();
    }

    // A first launch on this device.
    void fresh() {
        prefs::deleteAll();
        prefs::save();
        Communicator::DestroyInstance();
        std::filesystem::remove(QuillPromo::Quill_Ads::CacheFilePath());
        ads::resetAdNetwork();
        transcript.str("");
    }
    static std::filesystem::path userPromoSettings() {
        return folders::persistentData() / "config/crosspromo.json";
    }
    // The maker's server's base address ("local": the game's own).
    void pointAt(const std::string& base) {
        std::filesystem::create_directories(userPromoSettings().parent_path());
        std::ofstream(userPromoSettings()) << R"({"serverBaseUrl": ")" << base << R"("})";
        settingsAssets::unloadAll();
    }
    int play(const std::string& script) {
        const auto commands = parsePlayScript(script);
        ScriptedRun run;
        run.commands = &commands;
        run.scriptName = "clock.lps";
        run.transcript = &transcript;
        run.errors = &errors;
        return runScriptedGame(levels, run);
    }
};

// Twelve seconds after consent a phone has downloaded the three files, stored the ad
// identifiers, started the ads and, after the first reload check, loaded a rewarded video.
TEST_F(OneClockTest, TwelveSecondsAfterConsentTheChainIsDoneAndAVideoIsReady) {
    ASSERT_EQ(play("wait 1.1\nclick acceptButton\nwait 12\n"
                   "click RightArrowPressed\nclick LeftArrowPressed\nshow\n"),
              0)
        << errors.str();
    EXPECT_EQ(prefs::getInt(QuillPromo::Quill_Ads::kInitialized, 0), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(QuillPromo::Quill_Ads::CacheFilePath()));
    EXPECT_EQ(prefs::getString("AndriodBanner", ""), "ca-app-pub-0000000000000000/4000000002");
    EXPECT_EQ(prefs::getInt("ConsentPopUp", 0), 2);  // the ads object started
    EXPECT_EQ(ads::adNetwork().calls().count("MobileAds.initialize"), 1u);
    const std::string t = transcript.str();
    const std::string video = "button videoButton \"+500 FREE\" ";
    const size_t line = t.find(video, t.rfind("> show"));
    ASSERT_NE(line, std::string::npos) << t;
    EXPECT_NE(t.compare(line + video.size(), 5, "[not "), 0) << t;  // interactable
}

// The race of a first launch: its grid draws from the race's own generator, so neither the
// server's answers, nor the creatives drawn before it, nor how long the menus were open
// change it.
TEST_F(OneClockTest, ARaceIsTheSameWhateverTheServerAnswersAndHoweverLongTheMenuTook) {
    const std::string race =
        "click playButton0\nclick Level1\nwaitfor MainMenuButton 900\n"
        "wait 40\n";                   // the field comes in
    test::LoopbackServer noCreatives;  // the three files, and a 404 for every creative
    const auto promo = folders::appData() / "promo";
    for (const char* file :
         {"/wp-content/appsremotesettings/Lapline.txt", "/wp-content/creatives/racing_group.txt",
          "/wp-content/AppsList.txt"}) {
        std::ifstream in(promo.string() + file);
        std::stringstream text;
        text << in.rdbuf();
        std::string served = text.str();
        const std::string token = services::MakerServer::kServerToken;
        for (auto at = served.find(token); at != std::string::npos; at = served.find(token))
            served.replace(at, token.size(), noCreatives.url());
        noCreatives.answer(file, served);
    }
    const struct {
        std::string server, menu;
    } runs[] = {
        {"local", "wait 12\n"},
        {test::closedPortUrl(), "wait 12\n"},
        {noCreatives.url(), "wait 12\n"},
        {"local", "wait 3.05\n"},  // frames that leave a physics step half owed
        {"local", "wait 31.0167\n"},
    };
    std::vector<std::string> results;
    for (const auto& r : runs) {
        fresh();
        pointAt(r.server);
        ASSERT_EQ(play("wait 1.1\nclick acceptButton\n" + r.menu + race), 0) << errors.str();
        const auto stats = Communicator::GetInstance();
        std::string result = "player " + std::to_string(stats->timeTaken) + " s:";
        for (const std::string& tag : stats->finishList)
            result += " " + tag;
        results.push_back(result);
    }
    EXPECT_GT(noCreatives.requests(), 3);  // it was asked for creatives
    for (size_t k = 1; k < results.size(); ++k)
        EXPECT_EQ(results[k], results[0]) << runs[k].server << ", " << runs[k].menu;
}

}  // namespace
}  // namespace lapline
