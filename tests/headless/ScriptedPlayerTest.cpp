#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/Folders.h"
#include "engine/prefs/Prefs.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"
#include "race/Communicator.h"

namespace lapline {
namespace {

struct BadLine {
    const char* script;
    int line;
    const char* message;
};

class BadScriptTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptTest, NamesTheLine) {
    try {
        parsePlayScript(GetParam().script);
        FAIL() << "parsed";
    } catch (const PlayScriptError& e) {
        EXPECT_EQ(e.line(), GetParam().line);
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, BadScriptTest,
                         ::testing::Values(BadLine{"show\njump 3\n", 2, "unknown command: jump"},
                                           BadLine{"# c\n\nwait\n", 3, "usage: wait SECONDS"},
                                           BadLine{"wait soon", 1, "SECONDS is not a number: soon"},
                                           BadLine{"wait -1", 1, "SECONDS must be 0 ... 86400: -1"},
                                           BadLine{"wait nan", 1, "SECONDS is not a number: nan"},
                                           BadLine{"click", 1, "usage: click NAME"},
                                           BadLine{"click a b", 1, "usage: click NAME"},
                                           BadLine{"drag cars 10", 1, "usage: drag NAME DX DY"},
                                           BadLine{"drag cars 10 up", 1, "DY is not a number: up"},
                                           BadLine{"key F13", 1, "unknown key: F13"},
                                           BadLine{"expect", 1, "usage: expect NAME TEXT"},
                                           BadLine{"show all", 1, "usage: show"},
                                           BadLine{"autopilot maybe", 1, "usage: autopilot on|off"},
                                           BadLine{"waitfor X", 1, "usage: waitfor NAME SECONDS"}));

TEST(PlayScriptTest, ReadsEveryCommand) {
    const auto c = parsePlayScript(
        "wait 1.5  # a comment\r\n"
        "click acceptButton\n"
        "   \n"
        "drag cars -30 4.5\n"
        "key escape\n"
        "expect CarName White  Van\n"
        "expect Empty \n"
        "waitfor MainMenuButton 600\n"
        "autopilot off\n"
        "show\n");
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, PlayCommand::Kind::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].text, "wait 1.5");
    EXPECT_EQ(c[1].name, "acceptButton");
    EXPECT_EQ(c[1].line, 2);
    EXPECT_EQ(c[2].line, 4);
    EXPECT_FLOAT_EQ(c[2].dx, -30);
    EXPECT_FLOAT_EQ(c[2].dy, 4.5f);
    EXPECT_EQ(c[3].name, "escape");
    EXPECT_EQ(c[4].expected, "White  Van");
    EXPECT_EQ(c[5].expected, "");
    EXPECT_EQ(c[6].name, "MainMenuButton");
    EXPECT_FLOAT_EQ(c[6].seconds, 600);
    EXPECT_EQ(c[7].name, "off");
    EXPECT_EQ(c[8].kind, PlayCommand::Kind::Show);
}

// The real game from a fresh store, with a script.
class ScriptedGameTest : public ::testing::Test {
protected:
    LevelSet levels = loadShippedLevels();
    std::ostringstream transcript, errors;

    void SetUp() override {
        prefs::deleteAll();
        prefs::save();
        Communicator::DestroyInstance();
    }
    static std::string session(const std::string& name) {
        std::ifstream in(folders::appData().parent_path() / "scripts/sessions" / (name + ".lps"));
        std::stringstream script;
        script << in.rdbuf();
        return script.str();
    }
    int play(const std::string& script) {
        const auto commands = parsePlayScript(script);
        ScriptedRun run;
        run.commands = &commands;
        run.scriptName = "test.lps";
        run.transcript = &transcript;
        run.errors = &errors;
        return runScriptedGame(levels, run);
    }
};

struct Failure {
    const char* script;
    const char* error;
};

class ScriptFailureTest : public ScriptedGameTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ScriptFailureTest, StopsWithExitOneAndSaysWhy) {
    EXPECT_EQ(play(GetParam().script), 1);
    EXPECT_EQ(errors.str(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ScriptFailureTest,
    ::testing::Values(
        Failure{"click acceptButton\n",
                "test.lps:1: click acceptButton: no active object of that name\n"},
        Failure{"show\nclick Body\n", "test.lps:2: click Body: it is not a button or slider\n"},
        Failure{"wait 1\nclick acceptButton\nwait 2.1\nclick videoButton\n",
                "test.lps:4: click videoButton: it is not interactable\n"},
        Failure{"wait 1\nclick acceptButton\nwait 2.1\nexpect MainMenuPoints 5\n",
                "test.lps:4: expect MainMenuPoints: shows \"0\", expected \"5\"\n"},
        Failure{"wait 1\nclick acceptButton\nwait 2.1\nclick carpurchaseButton1\n",
                "test.lps:4: click carpurchaseButton1: no active object of that name\n"},
        Failure{"waitfor MainMenuPoints 1\n",
                "test.lps:1: waitfor MainMenuPoints: not there after 1 s\n"}));

TEST_F(ScriptedGameTest, AcceptThenMenuThenBrowseTheGarage) {
    EXPECT_EQ(play("wait 1\nclick acceptButton\nwait 2.1\nclick LeftArrowPressed\nshow\n"), 0)
        << errors.str();
    const std::string t = transcript.str();
    EXPECT_NE(t.find("scene 1 MainMenu"), std::string::npos);
    EXPECT_NE(t.find("image LockCarIcon9 (padlock)"), std::string::npos);
    EXPECT_NE(t.find("button carpurchaseButton9 \"BUY  22,000\""), std::string::npos);
    // 2: the downloads came 0.75 s after consent, the ads started and passed it on.
    EXPECT_EQ(prefs::getInt("ConsentPopUp", 0), 2);
}

// The session of the README: consent, garage, a failed purchase, level 1 on autopilot, and
// back in the menu with what the race paid.
TEST_F(ScriptedGameTest, FirstLaunchSession) {
    ASSERT_EQ(play(session("first_launch")), 0) << errors.str() << transcript.str();
    const std::string t = transcript.str();

    // The accept button is not there at 0.5 s, and is by 1.1 s.
    const size_t second = t.find("> show", t.find("> wait 0.5"));
    const size_t accepted = t.find("> click acceptButton");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(t.substr(second, accepted - second).find("ConscentAccept"), std::string::npos);
    EXPECT_NE(t.find("button Level2 (padlock) [not interactable]"), std::string::npos);
    EXPECT_NE(t.find("scene 2 "), std::string::npos);

    // The end menu's coins are the menu's coins afterwards.
    const std::regex cash("label CashValue \"([0-9]+)\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(t, m, cash)) << t;
    const std::string paid = m[1];
    EXPECT_TRUE(paid == "400" || paid == "1000") << paid;
    const size_t back = t.rfind("scene 1 MainMenu");
    EXPECT_NE(t.find("label MainMenuPoints \"" + paid + "\"", back), std::string::npos) << t;
    EXPECT_EQ(prefs::getInt("scores", 0), std::stoi(paid));
}

// Each control's line of a `show`, without what it says: "button NAME [x y w h]".
std::vector<std::string> controlPlaces(const std::string& shown) {
    static const std::regex control(R"(^  (button|slider) (\S+) .*(\[-?\d+ -?\d+ \d+ \d+\])$)");
    std::vector<std::string> places;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, control))
            places.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
    }
    return places;
}

// The banner comes mid-race: every control of the race screen keeps its rectangle.
TEST_F(ScriptedGameTest, BannerSession) {
    ASSERT_EQ(play(session("banner")), 0) << errors.str() << transcript.str();
    const std::string t = transcript.str();
    const size_t before = t.find("> show", t.find("> click Level1"));
    const size_t arrived = t.find("> waitfor TestBannerCreative");
    const size_t after = t.rfind("> show");
    ASSERT_LT(before, arrived);
    ASSERT_LT(arrived, after);
    const std::string race = t.substr(before, arrived - before);
    const std::string withBanner = t.substr(after);
    EXPECT_EQ(race.find("TestBannerCreative"), std::string::npos) << race;
    EXPECT_NE(withBanner.find("image TestBannerCreative"), std::string::npos) << withBanner;
    const auto places = controlPlaces(race);
    EXPECT_GE(places.size(), 5u) << race;  // pause, pedals, arrows
    EXPECT_EQ(controlPlaces(withBanner), places);
    // Mid-race the running figures read as a phone shows them, though nothing draws.
    EXPECT_TRUE(std::regex_search(withBanner, std::regex(R"(label RaceClock "0:\d\d\.\d\d")")))
        << withBanner;
    EXPECT_TRUE(std::regex_search(withBanner, std::regex(R"(label SpeedValue "[1-9]\d*")")))
        << withBanner;
}

}  // namespace
}  // namespace lapline
