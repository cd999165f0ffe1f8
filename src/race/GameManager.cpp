#include "race/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "race/LevelRecord.h"
#include "race/PositionManager.h"
#include "race/RaceEndMenu.h"
#include "race/RaceServices.h"
#include "race/Vehicle.h"
#include "sdk/singletons/Constants.h"

namespace lapline {

std::int32_t GameManager::poinTs = 0;

namespace {
std::string num(std::int64_t v) {
    return std::to_string(v);
}

void setLabel(const Ref<TextLabel>& label, std::string text) {
    if (label)
        label->setText(std::move(text));
}

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->setActive(active);
}

void allowControl(const Ref<SceneObject>& car) {
    if (!car)
        return;
    if (auto* controller = car->getComponent<CarController>())
        controller->canControl = true;
}
}  // namespace

std::string GameManager::runningTimeText(float t, float startTime) {
    const float race = t - startTime;
    const auto m = static_cast<std::int64_t>(std::trunc(race / 60.0f));
    const auto s = static_cast<std::int64_t>(std::trunc(std::fmod(race, 60.0f)));
    // Below one second of level time the divisor would be zero; the race is never running
    // then, but the text stays defined.
    const float whole = std::trunc(t);
    const float frac = whole != 0.0f ? std::fmod(t, whole) : t;
    const auto c = static_cast<std::int64_t>(std::trunc(frac * 100.0f));
    return num(m) + "/" + num(s) + "/" + num(c);
}

std::string GameManager::finalTimeText(float timeTaken) {
    const auto m = static_cast<std::int64_t>(std::trunc(timeTaken / 60.0f));
    const auto s = static_cast<std::int64_t>(std::trunc(std::fmod(timeTaken, 60.0f)));
    return num(m) + " : " + num(s) + " : 0";
}

int GameManager::selectedSlot(size_t candidates) {
    const std::int32_t k = prefs::getInt("SelectedCar", 0);
    if (k >= 0 && static_cast<size_t>(k) < candidates)
        return k;
    log::warning("SelectedCar " + std::to_string(k) + " has no car in this level; using car 0");
    return 0;
}

void GameManager::onCreate() {
    InitGameEndMenuValues();
}

void GameManager::InitGameEndMenuValues() {
    secondaryCanvas = gameEndMenu;
    auto* menu = gameEndMenu ? gameEndMenu->getComponent<RaceEndMenu>() : nullptr;
    if (!menu)
        return;
    position = menu->position;
    timeTaken = menu->timeTaken;
    PointsText = menu->cashText;
    mainMenu = menu->mainmenu;
    restart = menu->restart;
    Ref<GameManager> self(this);
    if (mainMenu) {
        mainMenu->onClick.addListener([self] {
            if (self)
                self->MainMenu();
        });
    }
    if (restart) {
        restart->onClick.addListener([self] {
            if (self)
                self->Restart();
        });
    }
}

void GameManager::onFirstFrame() {
    const int level = world().activeSceneIndex();
    RaceServices::interstitial();
    poinTs = prefs::getInt("scores", 0);
    prefs::setInt("lastloadedLevel", level);
    prefs::save();
    stats = Communicator::GetInstance();
    prefs::setInt("last", level);
    prefs::save();
    stats->totalNumberOfCars = static_cast<std::int32_t>(cars.size()) - 1;
    stats->controlSettings = prefs::getInt("ControlSettings", 0);
    if (!cars.empty())
        setActive(cars[static_cast<size_t>(selectedSlot(cars.size()))], true);
    stats->totalLaps = numberOfLaps;
    setActive(controlsCanvas, true);
}

void GameManager::onFrame() {
    const float t = world().time().timeSinceLevelLoad;
    texttopoint();
    setLabel(positionText, stats->currentPositionRunTime + "/" + num(numberOFCarsend));
    if (stats->gameState == 3 && !positionWritten)
        evaluateFinish();
    if (isEngineOn) {
        setLabel(laps, num(stats->currentLap) + "/" + num(stats->totalLaps));
        setLabel(timeRunning, runningTimeText(t, stats->startTime));
    }
    if (t > kStartDelay && !isEngineOn) {
        StartRace();
        isEngineOn = true;
    }
}

void GameManager::StartRace() {
    if (!cars.empty())
        allowControl(cars[static_cast<size_t>(selectedSlot(cars.size()))]);
    stats->controlSettings = prefs::getInt("ControlSettings", 0);
    for (const auto& car : aiCars)
        allowControl(car);
    stats->startTime = world().time().timeSinceLevelLoad;
}

void GameManager::texttopoint() {
    setLabel(PointsText, num(poinTs));
    setLabel(pointsinGame, num(poinTs));
}

void GameManager::addCoins(std::int32_t coins) {
    const std::int32_t before = prefs::getInt("scores", 0);
    // The balance is an int32 key: it stops at the top of the range instead of wrapping.
    poinTs = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{before} + coins, INT32_MIN, INT32_MAX));
    coinsPaid = poinTs - before;
    prefs::setInt("scores", poinTs);
}

void GameManager::evaluateFinish() {
    const int level = world().activeSceneIndex();
    setLabel(timeTaken, finalTimeText(stats->timeTaken));
    auto* standings = getComponent<PositionManager>();
    setLabel(position, standings ? standings->GetPlayerPosition() : std::string());
    positionWritten = true;
    setActive(controlsCanvas, false);
    if (laps)
        laps->sceneObject().setActive(false);
    if (timeRunning)
        timeRunning->sceneObject().setActive(false);

    // The level's best finish so far, saved with the coins.
    const auto& finishers = stats->finishList;
    const auto player = std::find(finishers.begin(), finishers.end(), "Player");
    LevelRecord::finished(
        level - 1, stats->timeTaken,
        player == finishers.end() ? 0 : static_cast<int>(player - finishers.begin()) + 1);

    if (playerWon()) {
        addCoins(1000);
        prefs::save();
        if (prefs::getInt("CompletedLevels", 0) < level + 1)
            prefs::setInt("CompletedLevels", level + 1);
    } else {
        log::info("stats.currentPositionInList " + num(stats->currentPositionInList));
        addCoins(400);
    }
    prefs::save();
    setActive(secondaryCanvas, true);
    if (auto* analytics = TovarnSDKSlim::AnalyticsManager::Instance())
        analytics->LogEvent("LevelComplete", num(level), TovarnSDKSlim::Constants::k_None, 0, {});
    if (prefs::getInt("LevelComplete", 1) < level)
        prefs::setInt("LevelComplete", level);
}

void GameManager::Pause() {
    RaceServices::interstitial();
    world().setTimeScale(0);
    setActive(pauseMenu, true);
}

void GameManager::Resume() {
    world().setTimeScale(1);
    setActive(pauseMenu, false);
}

void GameManager::leaveTo(int buildIndex) {
    Communicator::DestroyInstance();
    world().loadScene(buildIndex);
}

void GameManager::Restart() {
    RaceServices::interstitial();
    world().setTimeScale(1);
    leaveTo(world().activeSceneIndex());
}

void GameManager::MainMenu() {
    world().setTimeScale(1);
    leaveTo(kMainMenuScene);
}

void GameManager::RestartPressed() {
    RaceServices::interstitial();
    leaveTo(world().activeSceneIndex());
}

void GameManager::MainMenuPressed() {
    leaveTo(kMainMenuScene);
}

void GameManager::NextLevelPressed() {
    const int next = world().activeSceneIndex() + 1;
    if (world().scenes().contains(next)) {
        leaveTo(next);
    } else {
        // The last level has no next one: back to the main menu.
        log::info("No level after scene " + num(next - 1) + "; loading the main menu");
        leaveTo(kMainMenuScene);
    }
}

}  // namespace lapline
