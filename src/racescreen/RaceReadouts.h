#pragma once

#include "engine/core/Ref.h"
#include "engine/render/BeforeDraw.h"
#include "engine/ui/TextLabel.h"
#include "racescreen/RaceProgress.h"

namespace lapline {

// The race screen's running figures beside the race's own labels, brought up to date before
// each frame drawn: the race time as m:ss.hh, the current and best lap, the gaps to the cars
// ahead and behind, and the speed in km/h on the dial. Before the start they are empty;
// once the player has finished they keep their last values.
class RaceReadouts : public BeforeDraw {
public:
    Ref<RaceProgress> progress;
    Ref<TextLabel> lapCaption;  // LAP, beside the race flow's lap count once there is one
    Ref<TextLabel> raceClock;
    Ref<TextLabel> lapClock;
    Ref<TextLabel> gapAhead;
    Ref<TextLabel> gapBehind;
    Ref<TextLabel> speed;

    void beforeDraw() override;

private:
    void showGaps(const RaceProgress& p, const RaceProgress::Car& player);
};

}  // namespace lapline
