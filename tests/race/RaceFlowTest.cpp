#include <gtest/gtest.h>

#include <cmath>

#include "RaceFixture.h"
#include "engine/core/Log.h"
#include "race/LevelRecord.h"

namespace lapline::test {
namespace {

using RaceFlowTest = RaceFixture;

TEST_F(RaceFlowTest, SetUpActivatesTheStoredCarAndTiesItToTheRace) {
    prefs::setInt("SelectedCar", 1);
    prefs::setInt("ControlSettings", 2);
    prefs::setInt("scores", 250);
    laps = 3;
    load();
    EXPECT_FALSE(candidates[0]->activeSelf());
    EXPECT_TRUE(candidates[1]->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    auto stats = Communicator::GetInstance();
    EXPECT_EQ(stats->totalLaps, 3);
    EXPECT_EQ(stats->totalNumberOfCars, 1);
    EXPECT_EQ(stats->controlSettings, 2);
    EXPECT_EQ(GameManager::poinTs, 250);
    EXPECT_EQ(prefs::getInt("last", -1), kLevel);
    EXPECT_EQ(prefs::getInt("lastloadedLevel", -1), kLevel);

    frame();  // the car's controller starts in the frame after its activation
    EXPECT_TRUE(controller(player()).canControl);
    EXPECT_EQ(controller(player()).steeringMode, SteeringMode::Wheel);
    EXPECT_FALSE(controller(*aiCars[0]).canControl);
}

TEST_F(RaceFlowTest, UnknownControlSettingLeavesTheCarsOwnMode) {
    prefs::setInt("ControlSettings", 5);
    load();
    controller(player()).steeringMode = SteeringMode::Tilt;
    frame();
    EXPECT_EQ(Communicator::GetInstance()->controlSettings, 5);
    EXPECT_EQ(controller(player()).steeringMode, SteeringMode::Tilt);
}

TEST_F(RaceFlowTest, UnknownSelectedCarFallsBackToTheFirstCandidate) {
    prefs::setInt("SelectedCar", 7);
    LogCapture log;
    load();
    EXPECT_TRUE(candidates[0]->activeSelf());
    EXPECT_TRUE(log.contains("SelectedCar 7 has no car in this level; using car 0"));
}

TEST_F(RaceFlowTest, RaceStartsInTheFirstFrameAfterThreeSeconds) {
    load();
    while (levelTime() < 3.0f)
        frame();
    ASSERT_EQ(levelTime(), 3.0f);
    EXPECT_FALSE(gm->isEngineOn);
    EXPECT_FALSE(controller(*aiCars[0]).canControl);
    EXPECT_EQ(lapsLabel->text(), "");

    frame();
    EXPECT_TRUE(gm->isEngineOn);
    EXPECT_TRUE(controller(*aiCars[0]).canControl);
    EXPECT_TRUE(controller(*aiCars[1]).canControl);
    EXPECT_EQ(Communicator::GetInstance()->startTime, 3.25f);
    EXPECT_EQ(lapsLabel->text(), "") << "labels change from the frame after the start";

    frame();
    EXPECT_EQ(lapsLabel->text(), "1/1");
    EXPECT_EQ(timeLabel->text(), "0/0/50");
}

TEST_F(RaceFlowTest, TimeTexts) {
    // Hundredths come from the level time, not from the race time.
    EXPECT_EQ(GameManager::runningTimeText(64.75f, 3.5f), "1/1/75");
    EXPECT_EQ(GameManager::runningTimeText(5.5f, 3.25f), "0/2/50");
    EXPECT_EQ(GameManager::runningTimeText(130.0f, 4.0f), "2/6/0");
    EXPECT_EQ(GameManager::finalTimeText(125.9f), "2 : 5 : 0");
    EXPECT_EQ(GameManager::finalTimeText(59.99f), "0 : 59 : 0");
    EXPECT_EQ(GameManager::finalTimeText(0.0f), "0 : 0 : 0");
}

// Each of the best time and the best place is kept until a finish beats it.
TEST(LevelRecordTest, KeepsTheBestTimeAndPlaceEachOnItsOwn) {
    prefs::deleteAll();
    EXPECT_FALSE(LevelRecord::of(2).time);
    EXPECT_FALSE(LevelRecord::of(2).place);
    struct Finish {
        float seconds;
        int place;
        float bestTime;
        int bestPlace;
    };
    for (const Finish f : {Finish{90, 3, 90, 3}, Finish{95, 1, 90, 1}, Finish{80, 2, 80, 1},
                           Finish{-5, 0, 80, 1}, Finish{std::nanf(""), 0, 80, 1}}) {
        LevelRecord::finished(2, f.seconds, f.place);
        EXPECT_EQ(LevelRecord::of(2).time, f.bestTime) << f.seconds;
        EXPECT_EQ(LevelRecord::of(2).place, f.bestPlace) << f.seconds;
    }
    EXPECT_FALSE(LevelRecord::of(1).time) << "one level's record is its own";
    EXPECT_EQ(prefs::getFloat("BestTime2", 0), 80);
    EXPECT_EQ(prefs::getInt("BestPlace2", 0), 1);
}

TEST_F(RaceFlowTest, PositionLabelShowsLivePositionAndCarCount) {
    load();
    frame();
    EXPECT_EQ(positionLabel->text(), "1st/3");
}

struct FinishCase {
    const char* name;
    int opponentsAhead;
    int completedBefore;
    int levelCompleteBefore;
    int coinsAfter;
    int completedAfter;
    int levelCompleteAfter;
    const char* positionText;
};

class FinishEvaluationTest : public RaceFixture,
                             public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishEvaluationTest, RewardsAndProgress) {
    const FinishCase& c = GetParam();
    prefs::setInt("ConsentPopUp", 1);  // else the finish starts no analytics
    prefs::setInt("scores", 100);
    if (c.completedBefore)
        prefs::setInt("CompletedLevels", c.completedBefore);
    if (c.levelCompleteBefore)
        prefs::setInt("LevelComplete", c.levelCompleteBefore);
    laps = 1;
    load();
    frame(14);
    for (int k = 0; k < c.opponentsAhead; ++k)
        lapOf(*aiCars[static_cast<size_t>(k)]);
    for (int n = 0; n < nodes; ++n)
        reach(player(), n);
    frame(4);  // one second of race time
    const float finishedAt = levelTime();
    LogCapture log;
    crossFinishLine(player());
    auto stats = Communicator::GetInstance();
    EXPECT_EQ(stats->gameState, 3);
    EXPECT_FLOAT_EQ(stats->timeTaken, finishedAt - stats->startTime);
    EXPECT_TRUE(follower(player()).isAI);
    EXPECT_TRUE(controller(player()).isAI);

    frame();
    EXPECT_TRUE(gm->positionWritten);
    EXPECT_EQ(endPosition->text(), c.positionText);
    EXPECT_EQ(stats->currentPositionInList, c.opponentsAhead + 1);
    EXPECT_EQ(endTime->text(), GameManager::finalTimeText(stats->timeTaken));
    EXPECT_EQ(prefs::getInt("scores", 0), c.coinsAfter);
    EXPECT_EQ(GameManager::poinTs, c.coinsAfter);
    EXPECT_EQ(prefs::getInt("CompletedLevels", 0), c.completedAfter);
    EXPECT_EQ(prefs::getInt("LevelComplete", 1), c.levelCompleteAfter);
    EXPECT_TRUE(endMenu->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(lapsLabel->sceneObject().activeSelf());
    EXPECT_FALSE(timeLabel->sceneObject().activeSelf());
    EXPECT_EQ(events(), std::vector<std::string>{"LevelComplete:2:None"});
    EXPECT_TRUE(log.contains("Analytics.LogEvent: LevelComplete 2 None 0 FirebaseParams: 0"));
    EXPECT_EQ(log.contains("stats.currentPositionInList 2"), c.opponentsAhead == 1);
    // The level's first finish is its best.
    const LevelRecord record = LevelRecord::of(1);
    EXPECT_EQ(record.place, c.opponentsAhead + 1);
    EXPECT_EQ(record.time, stats->timeTaken);

    frame();
    EXPECT_EQ(endCash->text(), std::to_string(c.coinsAfter));
    EXPECT_EQ(events().size(), 1u) << "the finish is evaluated once";
    EXPECT_EQ(prefs::getInt("scores", 0), c.coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishEvaluationTest,
                         ::testing::Values(FinishCase{"First", 0, 0, 0, 1100, 3, 2, "1st"},
                                           FinishCase{"Second", 1, 0, 0, 500, 0, 2, "2nd"},
                                           FinishCase{"FirstAgain", 0, 5, 4, 1100, 5, 4, "1st"},
                                           FinishCase{"ThirdAgain", 2, 5, 4, 500, 5, 4, "3rd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceFlowTest, InterstitialAtSetUpPauseAndRestartOnly) {
    int shown = 0;
    RaceServices::showInterstitial = [&shown] { ++shown; };
    load();
    EXPECT_EQ(shown, 1);
    gm->Pause();
    EXPECT_EQ(shown, 2);
    gm->Resume();
    gm->MainMenuPressed();
    EXPECT_EQ(shown, 2);
}

TEST_F(RaceFlowTest, PauseThenPanelMainMenuRunsTheMenuAtFullSpeed) {
    load();
    gm->Pause();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(pausePanel->activeSelf());
    const float before = levelTime();
    frame(3);
    EXPECT_EQ(levelTime(), before) << "paused: no level time passes";
    pauseMainMenu->click();
    frame();
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(RaceFlowTest, PanelResumeHidesThePanel) {
    load();
    gm->Pause();
    pauseResume->click();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(pausePanel->activeSelf());
}

TEST_F(RaceFlowTest, EveryExitStartsTheNextSceneWithAFreshRecord) {
    world.scenes().add(kLevel + 1, "Level2", [](World& w) { w.createObject("Level2"); });
    using Exit = void (*)(RaceFlowTest&);
    const std::vector<std::pair<int, Exit>> exits = {
        {kLevel,
         [](RaceFlowTest& t) {
             t.gm->Pause();
             t.pauseRestart->click();
         }},
        {kLevel,
         [](RaceFlowTest& t) {
             t.endMenu->setActive(true);
             t.endRestart->click();
         }},
        {kLevel, [](RaceFlowTest& t) { t.gm->RestartPressed(); }},
        {1,
         [](RaceFlowTest& t) {
             t.endMenu->setActive(true);
             t.endMainMenu->click();
         }},
        {kLevel + 1, [](RaceFlowTest& t) { t.gm->NextLevelPressed(); }},
    };
    for (const auto& [expected, exit] : exits) {
        load();
        frame(14);
        auto stats = Communicator::GetInstance();
        stats->totalLaps = 3;
        stats->gameState = 3;
        stats->addToFinishList("AI1");
        exit(*this);
        frame();
        EXPECT_EQ(world.activeSceneIndex(), expected);
        auto fresh = Communicator::GetInstance();
        EXPECT_NE(fresh, stats);
        EXPECT_EQ(fresh->totalLaps, 1);
        EXPECT_EQ(fresh->gameState, 0);
        EXPECT_EQ(fresh->finishList[0], "");
        EXPECT_EQ(fresh->currentPositionInList, 0);
    }
}

TEST_F(RaceFlowTest, RestartedLevelRunsItsCountdownAgain) {
    load();
    frame(20);
    gm->Restart();
    frame(2);
    ASSERT_EQ(world.activeSceneIndex(), kLevel);
    EXPECT_FALSE(gm->isEngineOn);
    EXPECT_LT(levelTime(), 1.0f);
    EXPECT_EQ(Communicator::GetInstance()->totalLaps, 1);
}

TEST_F(RaceFlowTest, NextLevelOnTheLastLevelGoesToTheMainMenu) {
    load();
    gm->NextLevelPressed();
    frame();
    EXPECT_EQ(world.activeSceneIndex(), 1);
}

TEST(CommunicatorTest, FreshRecordDefaultsAndFullFinishList) {
    Communicator::DestroyInstance();
    auto stats = Communicator::GetInstance();
    EXPECT_EQ(Communicator::GetInstance(), stats);
    EXPECT_EQ(stats->totalLaps, 1);
    EXPECT_EQ(stats->currentLap, 1);
    EXPECT_EQ(stats->gameState, 0);
    EXPECT_EQ(stats->currentPositionInList, 0);
    EXPECT_TRUE(stats->currentPositionRunTime.empty());
    for (int k = 0; k < 14; ++k)
        stats->addToFinishList("Car" + std::to_string(k));
    EXPECT_EQ(stats->currentPositionInList, 12);
    EXPECT_EQ(stats->finishList[11], "Car11");
    Communicator::DestroyInstance();
    EXPECT_NE(Communicator::GetInstance(), stats);
    Communicator::DestroyInstance();
}

}  // namespace
}  // namespace lapline::test
