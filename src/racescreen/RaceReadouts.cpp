#include "racescreen/RaceReadouts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "race/RaceTimes.h"
#include "race/Vehicle.h"

namespace lapline {

namespace {
void set(const Ref<TextLabel>& label, std::string text) {
    if (label && label->text() != text)
        label->setText(std::move(text));
}
}  // namespace

void RaceReadouts::beforeDraw() {
    const RaceProgress* p = progress.get();
    const RaceProgress::Car* player = p ? p->player() : nullptr;
    if (!player)
        return;
    if (const CarController* car =
            player->object ? player->object->getComponent<CarController>() : nullptr)
        set(speed, std::to_string(static_cast<int>(std::lround(car->speedKmh()))));
    if (!p->started() || player->place != 0)
        return;
    set(lapCaption, "LAP");
    const float now = p->raceTime();
    set(raceClock, raceTimeText(now));
    std::string laps = "LAP " + raceTimeText(now - player->lapStart);
    if (const auto best = player->bestLap())
        laps += "   BEST " + raceTimeText(*best);
    set(lapClock, std::move(laps));
    showGaps(*p, *player);
}

void RaceReadouts::showGaps(const RaceProgress& p, const RaceProgress::Car& player) {
    const auto order = p.runningOrder();
    const auto at = std::find(order.begin(), order.end(), &player) - order.begin();
    auto line = [&](const RaceProgress::Car* ahead, const RaceProgress::Car* behind,
                    const RaceProgress::Car* other, const char* mark) -> std::string {
        if (!other)
            return "";
        const auto gap = p.gap(*ahead, *behind);
        return gap ? std::string(mark) + " " + gapText(*gap) + "  " + other->name : "";
    };
    const RaceProgress::Car* ahead = at > 0 ? order[static_cast<size_t>(at) - 1] : nullptr;
    const RaceProgress::Car* behind =
        static_cast<size_t>(at) + 1 < order.size() ? order[static_cast<size_t>(at) + 1] : nullptr;
    set(gapAhead, line(ahead, &player, ahead, "\u25B2"));
    set(gapBehind, line(&player, behind, behind, "\u25BC"));
}

}  // namespace lapline
