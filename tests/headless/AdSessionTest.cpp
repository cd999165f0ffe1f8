#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include <fstream>

#include <nlohmann/json.hpp>

#include "crosspromo/Quill_Ads.h"
#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "engine/prefs/Prefs.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"
#include "race/Communicator.h"
#include "services/ads/AdNetwork.h"

namespace lapline {
namespace {

namespace ads = services::ads;

// Whole sessions of the real game with the shipped test ad network: the player accepts the
// consent popup, waits in the menu for the ads, watches a video, closes another one early and
// races level 1.
constexpr char kSession[] = R"(
wait 1.1
click acceptButton
wait 2.1                  # the main menu; the ads object starts once the identifiers are in
wait 12                   # initialised, checked, loaded
click RightArrowPressed   # the garage arrows make the video button ask the facade again
click LeftArrowPressed
click videoButton
click PlayVideo
wait 17                   # a video watched to its end closes itself after 16 s
click videoButton
wait 8                    # the next check loads another video
click PlayVideo
wait 2
click TestAdClose         # closed early
wait 1
click playButton0
click Level1
waitfor MainMenuButton 900
wait 6                    # nothing covers the end menu
click MainMenuButton
wait 1
)";

class AdSessionTest : public ::testing::Test {
protected:
    LevelSet levels = loadShippedLevels();
    std::ostringstream transcript, errors;
    LogCapture logs;

    // An earlier run downloaded the maker's remote settings, so this one's ads start as soon
    // as consent is on record, whatever the loopback downloads take.
    void SetUp() override {
        prefs::deleteAll();
        Communicator::DestroyInstance();
        std::ifstream in(folders::appData() / "promo/wp-content/appsremotesettings/Lapline.txt");
        const auto served = nlohmann::json::parse(in);
        QuillPromo::Quill_Data cached;
        cached.remoteSettings_Quill.admobGPBanner = served["admobGPBanner"];
        cached.remoteSettings_Quill.admobGPInterstitial = served["admobGPInterstitial"];
        cached.remoteSettings_Quill.admobGPRewarded = served["admobGPRewarded"];
        ASSERT_TRUE(QuillPromo::Quill_Ads::SaveQuill_DataFile(cached));
        prefs::setInt(QuillPromo::Quill_Ads::kInitialized, 1);
        prefs::save();
    }
    void TearDown() override { ads::resetAdNetwork(); }

    int play(const std::string& script) {
        const auto commands = parsePlayScript(script);
        ScriptedRun run;
        run.commands = &commands;
        run.scriptName = "ads.lps";
        run.transcript = &transcript;
        run.errors = &errors;
        return runScriptedGame(levels, run);
    }
    size_t calls(const std::string& name) { return ads::adNetwork().calls().count(name); }
    // The advertising lines of the log, each once, by their fixed text (without what follows
    // it: a message, an ad's description).
    std::set<std::string> adLines() const {
        static const std::vector<std::string> fixed = {
            "HandleFailedToReceiveAd event received with message: ",
            "HandleInterstitialFailedToLoad event received with message: ",
            "HandleRewardedAdFailedToLoad event received with message: ",
            "HandleRewardedAdFailedToShow event received with message: ",
            "HandleRewardedAdRewarded event received for ",
            "Insterstitial Loaded : "};
        std::set<std::string> found;
        for (const auto& l : logs.lines()) {
            std::string text = l.text;
            if (!text.starts_with("Handle") && !text.starts_with("Insterstitial") &&
                !text.starts_with("Engine : ") && !text.starts_with("Rewarded ad"))
                continue;
            for (const std::string& f : fixed) {
                if (text.starts_with(f))
                    text = f;
            }
            found.insert(text);
        }
        return found;
    }
};

TEST_F(AdSessionTest, AVideoWatchedToTheEndPays500AndOneClosedEarlyNothing) {
    ads::resetAdNetwork();
    prefs::setInt("RatePopUp", 8);  // the rate cycle: the second menu entry shows an interstitial
    ASSERT_EQ(play(kSession), 0) << errors.str() << transcript.str();

    EXPECT_EQ(prefs::getInt("ConsentPopUp", 0), 2);  // forwarded once to the adapters
    EXPECT_EQ(ads::adNetwork().adapters().appLovinHasUserConsent, true);
    EXPECT_EQ(calls("RewardedAd.show"), 2u);
    // 500 for the video watched to its end, nothing for the one closed early, and the race's
    // 400 or 1000.
    const int coins = prefs::getInt("scores", 0);
    EXPECT_TRUE(coins == 900 || coins == 1500) << coins;
    EXPECT_TRUE(logs.contains("score 500"));
    // Interstitials: the level's set-up and the menu entry after the race (rate cycle 9 -> 10).
    EXPECT_EQ(calls("InterstitialAd.show"), 2u);
    EXPECT_EQ(prefs::getInt("RatePopUp", 0), 10);
    EXPECT_EQ(calls("BannerView.create"), 1u);
}

TEST_F(AdSessionTest, ANetworkThatFailsEverythingCostsTheGameNothing) {
    ads::AdsSettings failing = ads::AdsSettings::load();
    failing.banner.fillRate = failing.interstitial.fillRate = failing.rewarded.fillRate = 0;
    ads::resetAdNetwork(failing);
    prefs::setInt("RatePopUp", 8);
    // The same session less its clicks on what never comes.
    std::string script = kSession;
    for (const char* gone : {"click videoButton\n", "click PlayVideo\n",
                             "click TestAdClose         # closed early\n"}) {
        for (auto at = script.find(gone); at != std::string::npos; at = script.find(gone))
            script.erase(at, std::string(gone).size());
    }
    ASSERT_EQ(play(script), 0) << errors.str() << transcript.str();

    EXPECT_EQ(calls("RewardedAd.show") + calls("InterstitialAd.show"), 0u);
    const int coins = prefs::getInt("scores", 0);
    EXPECT_TRUE(coins == 400 || coins == 1000) << coins;  // the race's reward only
    EXPECT_FALSE(logs.contains("score 500"));
    EXPECT_EQ(adLines(), (std::set<std::string>{
                             "HandleFailedToReceiveAd event received with message: ",
                             "HandleInterstitialFailedToLoad event received with message: ",
                             "HandleRewardedAdFailedToLoad event received with message: ",
                             "Insterstitial Loaded : ",
                             "Engine : checking Interstitial is ready or not",
                             "Engine : Interstitial is not ready yet",
                         }));
    for (const auto& l : logs.lines())
        EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

}  // namespace
}  // namespace lapline
