#include "racescreen/RaceProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "gamedata/CarIdentity.h"

namespace lapline {

std::optional<float> RaceProgress::Car::bestLap() const {
    if (lapTimes.empty())
        return std::nullopt;
    return *std::min_element(lapTimes.begin(), lapTimes.end());
}

void RaceProgress::onFirstFrame() {
    balanceAtStart = prefs::getInt("scores", 0);
    if (!standings)
        return;
    for (const auto& object : standings->cars) {
        if (!object)
            continue;
        Car car;
        car.object = object;
        car.follower = object->getComponent<AICarController>();
        car.tag = object->tag();
        car.isPlayer = car.tag == "Player";
        const auto* identity = object->getComponent<CarIdentity>();
        car.name = identity && !identity->carName.empty() ? identity->carName : object->name();
        car.reachedAt.reserve(128);
        cars_.push_back(std::move(car));
    }
}

bool RaceProgress::started() const {
    return race && race->isEngineOn && race->stats;
}

float RaceProgress::raceTime() const {
    return started() ? world().time().timeSinceLevelLoad - race->stats->startTime : 0.0f;
}

void RaceProgress::onFrame() {
    if (!started())
        return;
    const float now = raceTime();
    for (Car& car : cars_) {
        const AICarController* f = car.follower.get();
        if (!f)
            continue;
        if (f->currentTarget != car.target_) {
            car.target_ = f->currentTarget;
            car.reachedAt.push_back(now);
        }
        for (; car.lap_ < f->lap; ++car.lap_) {
            car.lapTimes.push_back(now - car.lapStart);
            car.lapStart = now;
        }
    }
    if (race->stats->currentPositionInList != finishesSeen_) {
        finishesSeen_ = race->stats->currentPositionInList;
        noteFinishes(now);
    }
}

void RaceProgress::noteFinishes(float now) {
    const Communicator& stats = *race->stats;
    // A car's place is its first slot in the finish list, as the race flow counts the player's.
    int slot = 0;
    for (const std::string& tag : stats.finishList) {
        ++slot;
        if (tag.empty())
            continue;
        for (Car& car : cars_) {
            if (car.tag != tag || car.place != 0)
                continue;
            car.place = slot;
            // The player's time is the race's own; the others' the frame's.
            car.finishTime = car.isPlayer ? stats.timeTaken : now;
            car.lapTimes.push_back(*car.finishTime - car.lapStart);
        }
    }
}

const RaceProgress::Car* RaceProgress::player() const {
    for (const Car& car : cars_)
        if (car.isPlayer)
            return &car;
    return nullptr;
}

float RaceProgress::distance(const Car& car) const {
    const auto reached = static_cast<float>(car.reachedAt.size());
    const AICarController* f = car.follower.get();
    if (!f || !car.object || f->lastTarget == f->currentTarget)
        return reached;
    const Transform* last = f->node(f->lastTarget);
    const Transform* next = f->node(f->currentTarget);
    if (!last || !next)
        return reached;
    const Vec3 from = last->position();
    const Vec3 to = next->position();
    // A node counts as reached kReach short of it: the next one will be when the car is that
    // near the node it heads for, a span from where the last one was.
    const float span = lapline::distance(from, to);
    const float left =
        lapline::distance(car.object->transform().position(), to) - AICarController::kReach;
    return reached + (span > 0 ? std::clamp(1 - left / span, 0.0f, 0.99f) : 0.0f);
}

std::vector<const RaceProgress::Car*> RaceProgress::runningOrder() const {
    std::vector<std::pair<const Car*, float>> ranked;
    for (const Car& car : cars_)
        ranked.emplace_back(&car, car.place ? 0.0f : distance(car));
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if ((a.first->place != 0) != (b.first->place != 0))
            return a.first->place != 0;
        if (a.first->place != 0)
            return a.first->place < b.first->place;
        return a.second > b.second;
    });
    std::vector<const Car*> order;
    for (const auto& r : ranked)
        order.push_back(r.first);
    return order;
}

std::optional<float> RaceProgress::timeAt(const Car& car, float at) const {
    const float whole = std::floor(at);
    const auto k = static_cast<size_t>(whole);  // nodes reached then
    if (k == 0 || k > car.reachedAt.size())
        return std::nullopt;
    const float from = car.reachedAt[k - 1];
    const float share = at - whole;
    if (k < car.reachedAt.size())
        return from + (car.reachedAt[k] - from) * share;
    // Still on its way to the next node: as far as it has come at its pace since the last.
    const float now = distance(car) - whole;
    if (now <= share)
        return std::nullopt;
    return from + (raceTime() - from) * share / now;
}

std::optional<float> RaceProgress::gap(const Car& ahead, const Car& behind) const {
    const auto then = timeAt(ahead, distance(behind));
    if (!then)
        return std::nullopt;
    return std::max(0.0f, raceTime() - *then);
}

}  // namespace lapline
