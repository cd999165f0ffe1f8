#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "race/Communicator.h"

namespace lapline {

// The level's race flow: set-up before the first frame, the start 3 s after the level was
// loaded, the race labels every frame, the player's finish evaluated once, and pause,
// resume, restart, back to menu and next level.
class GameManager : public Component {
public:
    static constexpr float kStartDelay = 3.0f;
    static constexpr int kMainMenuScene = 1;

    std::shared_ptr<Communicator> stats;
    std::vector<Ref<SceneObject>> cars;  // index = garage slot
    std::int32_t numberOfLaps = 1;
    Ref<SceneObject> controlsCanvas;
    Ref<SceneObject> secondaryCanvas;
    Ref<TextLabel> position;
    Ref<TextLabel> timeTaken;
    bool positionWritten = false;
    // Coins this race's finish paid; another process's rewards merged into the balance since
    // are not among them.
    std::int32_t coinsPaid = 0;
    bool isEngineOn = false;
    std::vector<Ref<SceneObject>> aiCars;
    std::int32_t numberOFCarsend = 0;
    Ref<TextLabel> laps;
    Ref<TextLabel> timeRunning;
    Ref<SceneObject> pauseMenu;
    Ref<TextLabel> positionText;
    static std::int32_t poinTs;
    Ref<TextLabel> PointsText;
    Ref<TextLabel> pointsinGame;
    Ref<SceneObject> gameEndMenu;
    Ref<Button> mainMenu;
    Ref<Button> restart;

    void InitGameEndMenuValues();
    void StartRace();
    void texttopoint();
    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void RestartPressed();
    void MainMenuPressed();
    void NextLevelPressed();

    // "M/S/C": minutes and seconds of race time, hundredths of the level time t.
    static std::string runningTimeText(float t, float startTime);
    // "m : s : 0".
    static std::string finalTimeText(float timeTaken);

    // Whether the player's place is first, which pays the winner's reward.
    bool playerWon() const { return stats && stats->currentPositionInList < 2; }

    // The stored "SelectedCar" when it names one of `candidates` slots, else slot 0.
    static int selectedSlot(size_t candidates);

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void evaluateFinish();
    void addCoins(std::int32_t coins);
    void leaveTo(int buildIndex);
};

}  // namespace lapline
