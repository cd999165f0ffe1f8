#include "racescreen/EndMenuResults.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "race/RaceTimes.h"
#include "racescreen/HudStyle.h"

namespace lapline {

namespace {

void set(const Ref<TextLabel>& label, std::string text, Color color = hud_style::kText) {
    if (!label)
        return;
    if (label->text() != text)
        label->setText(std::move(text));
    label->setColor(color);
}

}  // namespace

std::string EndMenuResults::titleFor(const std::string& positionLabel, int place) {
    if (positionLabel.empty() || place < 1)
        return "RACE OVER";
    if (place == 1)
        return "YOU WIN";
    std::string ordinal = positionLabel;
    for (char& c : ordinal)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ordinal + " PLACE";
}

void EndMenuResults::onEnable() {
    // The race screen's labels would read on behind the menu; the menu has the final ones.
    if (raceCanvas)
        raceCanvas->setActive(false);
    refreshedAt_ = -1;
}

void EndMenuResults::onFrame() {
    const float now = world().time().realTime;
    if (refreshedAt_ >= 0 && now - refreshedAt_ < kRefreshEvery)
        return;
    refreshedAt_ = now;
    refresh();
}

void EndMenuResults::refresh() {
    const RaceProgress* p = progress.get();
    const GameManager* gm = p ? p->race.get() : nullptr;
    if (!gm || !gm->stats)
        return;
    // The race flow's count moves on as others finish; the player's place stays its slot.
    const std::string label = gm->position ? gm->position->text() : std::string();
    const RaceProgress::Car* player = p->player();
    const int place = player ? player->place : 0;
    set(title, titleFor(label, place), place == 1 ? hud_style::kGold : hud_style::kText);
    const std::int64_t paid = std::int64_t{GameManager::poinTs} - p->balanceAtStart;
    set(reward, paid > 0 ? "+" + std::to_string(paid) : "", hud_style::kGo);

    const auto order = p->runningOrder();
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        if (!row.row)
            continue;
        row.row->setActive(k < order.size());
        if (k >= order.size())
            continue;
        const RaceProgress::Car& car = *order[k];
        const Color color = car.isPlayer ? hud_style::kGold : hud_style::kText;
        if (row.mark)
            row.mark->setEnabled(car.isPlayer);
        set(row.place, car.place ? std::to_string(car.place) : "\u2013", color);
        set(row.car, car.name, color);
        set(row.time,
            car.finishTime ? raceTimeText(*car.finishTime)
                           : "LAP " + std::to_string(std::min(car.lap(), gm->numberOfLaps)) + "/" +
                                 std::to_string(gm->numberOfLaps),
            car.finishTime ? color : hud_style::kDim);
        const auto best = car.bestLap();
        set(row.best, best ? raceTimeText(*best) : "", color);
    }
    showNextLevel();
}

void EndMenuResults::showNextLevel() {
    const int here = world().activeSceneIndex();
    const int level = here - 1;  // level n is build index n + 1
    std::string caption = "NEXT LEVEL", note;
    bool open = true;
    if (!world().scenes().contains(here + 1)) {
        // The race flow's next level after the last one is the main menu's garage.
        caption = "GARAGE";
        note = "The last level: back to the cars";
    } else if (prefs::getInt("LevelComplete", 1) < here) {
        // Level n + 1's button opens once "LevelComplete" is n + 1, the build index here.
        open = false;
        caption = "LOCKED";
        note = "Finish level " + std::to_string(level) + " to open it";
    } else {
        note = "Level " + std::to_string(level + 1) + ": " + world().scenes().name(here + 1);
    }
    set(nextLevelCaption, caption);
    set(nextLevelNote, note, hud_style::kDim);
    if (nextLevel)
        nextLevel->interactable = open;
}

}  // namespace lapline
