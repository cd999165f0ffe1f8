#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "gamedata/LevelData.h"
#include "racescreen/RaceProgress.h"

namespace lapline {

// On the end menu, beside the race flow's own labels: a title that says what happened ("YOU
// WIN", "3RD PLACE"), what the race paid beside the balance, the results of every car (place,
// car, time, best lap; the player's row marked; cars still racing with their lap until they
// finish), and where NEXT LEVEL leads: the next level by name, what opens it while it is
// locked, the garage after the last level. While it is up the race screen behind it is hidden,
// so the only place the player reads is the end menu's. Kept up to date a few times a second.
class EndMenuResults : public Component {
public:
    struct Row {
        Ref<SceneObject> row;
        Ref<Image> mark;  // behind the player's row
        Ref<TextLabel> place, car, time, best;
    };
    static constexpr float kRefreshEvery = 0.25f;  // seconds

    Ref<RaceProgress> progress;
    Ref<SceneObject> raceCanvas;
    Ref<TextLabel> title;
    Ref<TextLabel> reward;
    std::array<Row, kMaxCars> rows;
    Ref<Button> nextLevel;
    Ref<TextLabel> nextLevelCaption;
    Ref<TextLabel> nextLevelNote;

    // The title for the race flow's final position text and the player's place: "YOU WIN"
    // for first, "2ND PLACE" ..., "RACE OVER" without a place.
    static std::string titleFor(const std::string& positionLabel, int place);

protected:
    void onEnable() override;
    void onFrame() override;

private:
    void refresh();
    void showNextLevel();

    float refreshedAt_ = -1;
};

}  // namespace lapline
