#include "race/RaceSignals.h"

#include "engine/core/World.h"
#include "race/Countdown.h"

namespace lapline {

namespace {
void play(const Ref<AudioSource>& source) {
    if (source)
        source->play();
}
}  // namespace

void RaceSignals::onFrame() {
    const GameManager* gm = race.get();
    // While the game is held (an ad over the start, the pause panel) the signals wait.
    if (!gm || !gm->stats || world().time().timeScale <= 0)
        return;
    const float t = world().time().timeSinceLevelLoad;
    const std::string_view now = countdown::text(
        t, gm->isEngineOn ? std::optional<float>(gm->stats->startTime) : std::nullopt);
    if (now != shown_ && !now.empty())
        play(now == "GO" ? go : beep);
    shown_ = now;
    if (gm->positionWritten && !finishHeard_) {
        finishHeard_ = true;
        play(gm->playerWon() ? win : finish);
    }
}

}  // namespace lapline
