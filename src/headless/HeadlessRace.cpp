#include "headless/HeadlessRace.h"

#include <algorithm>
#include <memory>

#include "autopilot/Autopilot.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/TextLabel.h"
#include "race/Communicator.h"
#include "race/DeadZonePlayer.h"
#include "race/GameManager.h"
#include "scenes/ScenePhysics.h"

namespace lapline {

namespace {

TextLabel* label(World& w, const char* name) {
    SceneObject* o = w.find(name);
    return o ? o->getComponent<TextLabel>() : nullptr;
}

std::string text(World& w, const char* name) {
    const TextLabel* l = label(w, name);
    return l ? l->text() : std::string();
}

// The race screen's labels, looked up once: a name search walks every object of the scene,
// and a level may hold tens of thousands of path nodes.
struct ScreenLabels {
    Ref<TextLabel> position, laps;
    RaceLabels read(World& w, float levelTime, float raceTime) {
        if (!position) {
            position = label(w, "PositionText");
            laps = label(w, "LapsText");
        }
        auto textOf = [](const Ref<TextLabel>& l) { return l ? l->text() : std::string(); };
        return {levelTime, raceTime, textOf(position), textOf(laps)};
    }
};

// The chosen car races without becoming the player's selection: the stored "SelectedCar" is
// never written, so no save of the race (nor a killed race) changes it.
class SelectedCarOverride {
public:
    explicit SelectedCarOverride(int car) {
        SettingsStore::shared().setTransient("SelectedCar", std::int32_t{car});
    }
    ~SelectedCarOverride() { SettingsStore::shared().clearTransient("SelectedCar"); }
    SelectedCarOverride(const SelectedCarOverride&) = delete;
    SelectedCarOverride& operator=(const SelectedCarOverride&) = delete;
};

// Level time after which a race is given up: the start, then every lap at 8 m/s (a third of
// a slow car's pace), and a minute more.
float giveUpAfter(const LevelData& level, int laps) {
    float lap = 0;
    for (size_t k = 0; k < level.waypoints.size(); ++k)
        lap += distance(level.waypoints[k], level.waypoints[(k + 1) % level.waypoints.size()]);
    return GameManager::kStartDelay + 60 + static_cast<float>(laps) * lap / 8.0f;
}

}  // namespace

RaceOutcome runHeadlessRace(const LevelSet& levels, const HeadlessRaceOptions& options) {
    SelectedCarOverride selected(options.car);
    Communicator::DestroyInstance();

    World world;
    world.seedRandom(options.seed);
    auto& input = world.addSystem<Input>();
    input.setSource(std::make_shared<Autopilot>(world, prefs::getInt("ControlSettings", 0)));
    scene_physics::ensurePhysics(world);
    registerScenes(world, levels, options.setup,
                   options.cars ? options.cars : std::make_shared<const RaceCars>(loadRaceCars()));
    world.loadSceneNow(0);  // as at launch: the process-wide managers come from the start scene
    world.loadSceneNow(options.level + 1);

    const LevelData& level = levels.at(options.level);
    const int cars = options.setup.cars.value_or(level.maxCars());
    std::vector<std::string> tags{"Player"};
    for (int k = 0; k + 1 < cars; ++k)
        tags.push_back(level.opponents[static_cast<size_t>(k)].tag);

    RaceOutcome outcome;
    outcome.laps = options.setup.laps.value_or(level.numberOfLaps);
    const float maxSeconds =
        options.maxSeconds > 0 ? options.maxSeconds : giveUpAfter(level, outcome.laps);
    RaceRecorder recorder(world);
    float nextReport = options.reportEvery;
    float playerDoneAt = -1;
    GameManager* gm = nullptr;
    ScreenLabels screen;

    while (true) {
        world.runFrame(options.frameTime);
        recorder.frame();
        ++outcome.frames;
        const float t = world.time().timeSinceLevelLoad;
        if (!gm) {
            SceneObject* holder = world.find("GameManager");
            gm = holder ? holder->getComponent<GameManager>() : nullptr;
        }
        if (gm && gm->positionWritten && playerDoneAt < 0) {
            playerDoneAt = t;
            outcome.playerFinished = true;
        }
        if (options.report && t >= nextReport && playerDoneAt < 0) {
            const float start = Communicator::GetInstance()->startTime;
            options.report(screen.read(world, t, start > 0 ? t - start : 0));
            nextReport += options.reportEvery;
        }
        const bool allIn = finishOrder(*Communicator::GetInstance()).size() >= tags.size();
        if ((playerDoneAt >= 0 && (allIn || t > playerDoneAt + options.waitForOthers)) ||
            t > maxSeconds) {
            outcome.simulatedSeconds = t;
            break;
        }
    }
    // The end menu's coin label shows the new balance from the frame after the evaluation.
    world.runFrame(options.frameTime);
    outcome.position = text(world, "PositionValue");
    outcome.time = text(world, "TimeValue");
    outcome.coins = text(world, "CashValue");
    // Not the balance after less before: other games on the same data folder pay into it too.
    outcome.reward = gm ? gm->coinsPaid : 0;
    outcome.finishOrder = finishOrder(*Communicator::GetInstance());
    for (const auto& tag : tags) {
        if (std::find(outcome.finishOrder.begin(), outcome.finishOrder.end(), tag) ==
            outcome.finishOrder.end())
            outcome.notFinished.push_back(tag);
    }
    if (SceneObject* player = world.findWithTag("Player")) {
        if (auto* dz = player->getComponent<DeadZonePlayer>())
            outcome.playerResets = dz->resets;
    }
    outcome.cars = recorder.results();
    outcome.opponentPositionChanges = recorder.opponentPositionChanges();
    outcome.framesWithoutPosition = recorder.framesWithoutPosition();
    Communicator::DestroyInstance();
    return outcome;
}

std::optional<std::string> saveRaceResult(SettingsStore& store) {
    if (store.save())
        return std::nullopt;
    const std::vector<std::string> unsaved = store.unsavedKeys();
    const bool coinsSaved = std::find(unsaved.begin(), unsaved.end(), "scores") == unsaved.end();
    if (!coinsSaved || unsaved.empty())
        return "the result was not saved: " + store.problem();
    std::string keys;
    for (size_t k = 0; k < unsaved.size(); ++k)
        keys += (k == 0 ? "" : k + 1 == unsaved.size() ? " and " : ", ") + unsaved[k];
    return "the result was saved in part: the coins were saved, " + keys +
           (unsaved.size() == 1 ? " was" : " were") + " not: " + store.problem();
}

}  // namespace lapline
