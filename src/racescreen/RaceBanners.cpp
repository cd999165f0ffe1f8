#include "racescreen/RaceBanners.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "race/Countdown.h"
#include "racescreen/HudStyle.h"

namespace lapline {

namespace {
constexpr float kWrongWaySpeed = 3;  // m/s: slower than this nobody is going anywhere
}  // namespace

void CountdownView::onFrame() {
    const GameManager* gm = race.get();
    if (!gm || !gm->stats || !label)
        return;
    const float t = world().time().timeSinceLevelLoad;
    const auto start = gm->isEngineOn ? std::optional<float>(gm->stats->startTime) : std::nullopt;
    // While the game is held (paused, an ad over the start) the count waits, unseen: nothing of
    // it shows through the pause panel.
    const bool held = world().time().timeScale == 0;
    const std::string_view now = held ? std::string_view() : countdown::text(t, start);
    if (now == shown_)
        return;
    shown_ = now;
    label->setText(std::string(now));
    label->setColor(now == "GO"  ? hud_style::kGo
                    : now == "1" ? hud_style::kGold
                                 : hud_style::kText);
    if (now.empty() && start && !held)
        setEnabled(false);  // the countdown is over for this race
}

bool RaceBanners::goingTheWrongWay(const RaceProgress::Car& car) {
    const AICarController* f = car.follower.get();
    const RigidBody* body = car.object ? car.object->getComponent<RigidBody>() : nullptr;
    const Transform* nextNode = f ? f->node(f->currentTarget) : nullptr;
    const Transform* lastNode = f ? f->node(f->lastTarget) : nullptr;
    if (!body || !nextNode || !lastNode)
        return false;
    const Vec3 v = body->velocity();
    const Vec3 level{v.x, 0, v.z};
    if (level.length() < kWrongWaySpeed)
        return false;
    const Vec3 next = nextNode->position();
    const Vec3 from = f->lastTarget != f->currentTarget ? lastNode->position()
                                                        : car.object->transform().position();
    const Vec3 way{next.x - from.x, 0, next.z - from.z};
    // More than a right angle off the way round.
    return way.lengthSquared() > 1e-4f && dot(level, way) < 0;
}

void RaceBanners::beforeDraw() {
    const RaceProgress* p = progress.get();
    const RaceProgress::Car* player = p ? p->player() : nullptr;
    if (!player || !label)
        return;
    // By the clock, not by frames drawn, which a window may leave out.
    const float now = world().time().timeSinceLevelLoad;
    if (player->place == 0 && goingTheWrongWay(*player)) {
        if (!wrongSince_)
            wrongSince_ = now;
        rightSince_.reset();
    } else if (wrongSince_) {
        if (!rightSince_)
            rightSince_ = now;
        if (now - *rightSince_ >= kRightWayAfter)
            wrongSince_.reset();
    }
    const bool warning = wrongSince_ && now - *wrongSince_ >= kWrongWayAfter;

    const int laps = p->race ? p->race->numberOfLaps : 1;
    const bool finalLap = p->started() && player->place == 0 && laps > 1 && player->lap() == laps &&
                          p->raceTime() - player->lapStart < kFinalLapFor;
    const char* text = warning ? "WRONG WAY" : finalLap ? "FINAL LAP" : "";
    if (label->text() != text) {
        label->setText(text);
        label->setColor(warning ? hud_style::kWarning : hud_style::kGold);
    }
}

}  // namespace lapline
