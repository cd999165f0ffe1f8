#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/BeforeDraw.h"
#include "engine/ui/TextLabel.h"
#include "racescreen/RaceProgress.h"

namespace lapline {

// The start countdown in the middle of the screen: 3, 2, 1 and GO, as the race flow's clock
// has them (countdown::text), hidden while the game is held. Its work is done a moment after
// GO; then it switches off.
class CountdownView : public Component {
public:
    Ref<GameManager> race;
    Ref<TextLabel> label;

protected:
    void onFrame() override;

private:
    std::string_view shown_ = "-";
};

// A banner across the top of the screen: "WRONG WAY" once the player's car has gone against
// the path for a while (the way from the last node it reached to the next), and "FINAL LAP"
// for a few seconds as the last lap begins. Brought up to date before each frame drawn.
class RaceBanners : public BeforeDraw {
public:
    static constexpr float kWrongWayAfter = 1.0f;  // s of driving the wrong way
    static constexpr float kRightWayAfter = 0.5f;  // s of the right way to take it down
    static constexpr float kFinalLapFor = 3.0f;    // s
    Ref<RaceProgress> progress;
    Ref<TextLabel> label;

    void beforeDraw() override;

private:
    // Whether the car moves against the path, and at a pace that counts.
    static bool goingTheWrongWay(const RaceProgress::Car& car);

    // Level times: when the car began going the wrong way, and the right way again.
    std::optional<float> wrongSince_;
    std::optional<float> rightSince_;
};

}  // namespace lapline
