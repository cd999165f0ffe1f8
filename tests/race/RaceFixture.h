#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "race/AICarController.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "race/InitPausePanel.h"
#include "race/PositionManager.h"
#include "race/RaceEndMenu.h"
#include "race/RaceServices.h"
#include "race/RaceTie.h"
#include "race/Vehicle.h"
#include "services/analytics/AnalyticsClients.h"

namespace lapline::test {

// A small level without physics: cars are moved by hand and contacts delivered by hand.
// Level 1 (build index 2) with a straight path of `nodes` nodes 100 units apart along +Z,
// two candidate player cars and `opponents` opponents; scene 1 is an empty main menu.
class RaceFixture : public ::testing::Test {
public:
    static constexpr int kLevel = 2;
    static constexpr float kFrame = 0.25f;  // exact in binary, so level time is exact

    int nodes = 5;
    int opponents = 2;
    int laps = 1;
    // The design events the analytics manager passed on for the race.
    std::vector<std::string> events() const {
        std::vector<std::string> ids;
        for (const auto& call : services::analyticsLog().calls("GameAnalytics")) {
            if (call.call == "newDesignEvent")
                ids.push_back(call.arguments.value("eventId", ""));
        }
        return ids;
    }

    World world;
    GameManager* gm = nullptr;
    PositionManager* standings = nullptr;
    Transform* path = nullptr;
    std::vector<SceneObject*> candidates;
    std::vector<SceneObject*> aiCars;
    TextLabel *positionLabel = nullptr, *lapsLabel = nullptr, *timeLabel = nullptr;
    TextLabel *endPosition = nullptr, *endTime = nullptr, *endCash = nullptr;
    Button *endMainMenu = nullptr, *endRestart = nullptr;
    Button *pauseRestart = nullptr, *pauseResume = nullptr, *pauseMainMenu = nullptr;
    SceneObject *controls = nullptr, *endMenu = nullptr, *pausePanel = nullptr;

    void SetUp() override {
        prefs::deleteAll();
        Communicator::DestroyInstance();
        GameManager::poinTs = 0;
        installRaceTie();
        RaceServices::showInterstitial = nullptr;
        services::resetAnalyticsClients();
        world.scenes().add(1, "MainMenu", [](World& w) { w.createObject("Menu"); });
    }
    void TearDown() override {
        RaceServices::showInterstitial = nullptr;
        CarController::startUpHook = nullptr;
        CarController::recoveryHook = nullptr;
        Communicator::DestroyInstance();
    }

    TextLabel* label(const std::string& name, Transform* parent = nullptr) {
        SceneObject& o = world.createObject(name);
        if (parent)
            o.transform().setParent(parent);
        return &o.addComponent<TextLabel>();
    }
    Button* button(const std::string& name, Transform* parent) {
        SceneObject& o = world.createObject(name);
        o.transform().setParent(parent);
        return &o.addComponent<Button>();
    }

    SceneObject& car(const std::string& name, const std::string& tag, bool ai, Vec3 at) {
        SceneObject& c = world.createObject(name);
        c.setTag(tag);
        c.transform().setPosition(at);
        c.addComponent<CarController>().isAI = ai;
        SceneObject& pivot = world.createObject(name + "Pivot");
        pivot.transform().setParent(&c.transform(), false);
        pivot.addComponent<SmoothLookAt>();
        auto& follower = c.addComponent<AICarController>();
        follower.pathNodeArray = path;
        follower.temp = &pivot.transform();
        follower.isAI = ai;
        return c;
    }

    void build(World& w) {
        candidates.clear();
        aiCars.clear();
        SceneObject& p = w.createObject("Path");
        path = &p.transform();
        for (int n = 0; n < nodes; ++n) {
            SceneObject& node = w.createObject("Node" + std::to_string(n));
            node.transform().setParent(path);
            node.transform().setPosition({0, 0, 100.0f * static_cast<float>(n + 1)});
            node.addComponent<Renderer>();
        }
        for (int k = 0; k < 2; ++k) {
            SceneObject& c = car("PlayerCar" + std::to_string(k), "Player", false, {0, 0, 0});
            c.setActive(false);
            candidates.push_back(&c);
        }
        for (int k = 0; k < opponents; ++k)
            aiCars.push_back(
                &car("AI" + std::to_string(k + 1), "AI" + std::to_string(k + 1), true, {0, 0, 0}));

        SceneObject& canvas = w.createObject("RaceCanvas");
        positionLabel = label("Position", &canvas.transform());
        lapsLabel = label("Laps", &canvas.transform());
        timeLabel = label("Time", &canvas.transform());
        controls = &w.createObject("Controls");
        controls->setActive(false);

        endMenu = &w.createObject("EndMenu");
        auto& menu = endMenu->addComponent<RaceEndMenu>();
        endPosition = label("EndPosition", &endMenu->transform());
        endTime = label("EndTime", &endMenu->transform());
        endCash = label("EndCash", &endMenu->transform());
        endMainMenu = button("EndMainMenu", &endMenu->transform());
        endRestart = button("EndRestart", &endMenu->transform());
        menu.position = endPosition;
        menu.timeTaken = endTime;
        menu.cashText = endCash;
        menu.mainmenu = endMainMenu;
        menu.restart = endRestart;
        endMenu->setActive(false);

        pausePanel = &w.createObject("PausePanel");
        auto& panel = pausePanel->addComponent<InitPausePanel>();
        pauseRestart = button("Restart", &pausePanel->transform());
        panel.restat = pauseRestart;
        pauseResume = button("Resume", &pausePanel->transform());
        panel.resume = pauseResume;
        pauseMainMenu = button("MainMenu", &pausePanel->transform());
        panel.mainmenus = pauseMainMenu;

        SceneObject& holder = w.createObject("GameManager");
        gm = &holder.addComponent<GameManager>();
        standings = &holder.addComponent<PositionManager>();
        for (SceneObject* c : candidates)
            gm->cars.emplace_back(c);
        for (SceneObject* c : aiCars)
            gm->aiCars.emplace_back(c);
        gm->numberOfLaps = laps;
        gm->numberOFCarsend = opponents + 1;
        gm->controlsCanvas = controls;
        gm->gameEndMenu = endMenu;
        gm->laps = lapsLabel;
        gm->timeRunning = timeLabel;
        gm->positionText = positionLabel;
        gm->pauseMenu = pausePanel;
    }

    // Loads the level; the selected car (stored "SelectedCar") joins the standings.
    void load() {
        world.scenes().add(kLevel, "Level1", [this](World& w) {
            build(w);
            standings->cars.emplace_back(
                candidates[static_cast<size_t>(GameManager::selectedSlot(candidates.size()))]);
            for (SceneObject* c : aiCars)
                standings->cars.emplace_back(c);
        });
        world.loadSceneNow(kLevel);
        frame();  // set-up runs before the first frame
        // The pause panel is shown by Pause only; it binds its buttons first.
        pausePanel->setActive(false);
    }

    void frame(int count = 1) {
        for (int k = 0; k < count; ++k)
            world.runFrame(kFrame);
    }
    float levelTime() const { return world.time().timeSinceLevelLoad; }

    SceneObject& player() const {
        return *candidates[static_cast<size_t>(GameManager::selectedSlot(candidates.size()))];
    }
    static AICarController& follower(SceneObject& c) { return *c.getComponent<AICarController>(); }
    static CarController& controller(SceneObject& c) { return *c.getComponent<CarController>(); }

    // Moves a car onto node n and lets one frame pass so its follower sees it.
    void reach(SceneObject& c, int n) {
        c.transform().setPosition(path->child(static_cast<size_t>(n)).position());
        frame();
    }
    static Contact with(SceneObject& other) {
        Contact c;
        c.other = &other;
        return c;
    }
    void crossFinishLine(SceneObject& c) {
        SceneObject& line = finishLine();
        world.dispatchContact(c, World::ContactEvent::TriggerEnter, with(line));
    }
    SceneObject& finishLine() {
        if (SceneObject* found = world.findWithTag("FinishLine"))
            return *found;
        SceneObject& line = world.createObject("FinishLine");
        line.setTag("FinishLine");
        return line;
    }
    // Every node in order, then the line: one valid pass.
    void lapOf(SceneObject& c) {
        for (int n = 0; n < nodes; ++n)
            reach(c, n);
        crossFinishLine(c);
    }
};

}  // namespace lapline::test
