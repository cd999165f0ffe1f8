#include "menus/LevelChoiceDisplay.h"

#include "race/PositionManager.h"
#include "race/RaceTimes.h"

namespace lapline {

namespace {
std::string placeText(int place) {
    const auto& ordinals = PositionManager::kOrdinals;
    return place >= 1 && static_cast<size_t>(place) <= ordinals.size()
               ? std::string(ordinals[static_cast<size_t>(place - 1)])
               : "#" + std::to_string(place);
}
}  // namespace

std::string LevelChoiceDisplay::bestText(const LevelRecord& record) {
    if (!record.time && !record.place)
        return "Not finished yet";
    std::string text = "Best";
    if (record.time)
        text += " " + raceTimeText(*record.time);
    if (record.time && record.place)
        text += ",";
    if (record.place)
        text += " " + placeText(*record.place) + " place";
    return text;
}

std::string LevelChoiceDisplay::arrowNoteText(int shown, int next) {
    return "Win level " + std::to_string(shown) + " to see level " + std::to_string(next);
}

std::string LevelChoiceDisplay::lockText(int level) {
    return "Finish level " + std::to_string(level - 1) + " to open";
}

void LevelChoiceDisplay::onFrame() {
    for (const Lock& lock : locks) {
        if (lock.button && lock.caption)
            lock.caption->setActive(!lock.button->interactable);
    }
    if (!menu)
        return;
    const auto shown = static_cast<size_t>(menu->selectedLevel);
    if (shown >= levelNumbers.size())
        return;
    if (best)
        best->setText(bestText(LevelRecord::of(levelNumbers[shown])));
    // The arrow stops at the last picture too, with nothing to say.
    const bool held = menu->isRightlocked && shown + 1 < levelNumbers.size();
    if (arrowNote) {
        arrowNote->sceneObject().setActive(held);
        if (held)
            arrowNote->setText(arrowNoteText(levelNumbers[shown], levelNumbers[shown + 1]));
    }
}

}  // namespace lapline
