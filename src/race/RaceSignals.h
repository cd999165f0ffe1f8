#pragma once

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/GameManager.h"

namespace lapline {

// The race's signals to the ear: a beep as each number of the start countdown comes up, a
// higher one at GO, and when the player's finish has been evaluated a fanfare for a win or a
// shorter flourish for any other place. Each sound is an audio source set in the scene.
class RaceSignals : public Component {
public:
    Ref<GameManager> race;
    Ref<AudioSource> beep;
    Ref<AudioSource> go;
    Ref<AudioSource> win;
    Ref<AudioSource> finish;

protected:
    void onFrame() override;

private:
    std::string_view shown_;
    bool finishHeard_ = false;
};

}  // namespace lapline
