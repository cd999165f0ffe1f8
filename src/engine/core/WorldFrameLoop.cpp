// The frame loop of World: the steps of one frame, delayed calls, tasks, destroys.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace lapline {

namespace {
// Physics never catches up more than this much scaled time in one frame.
constexpr double kMaxPhysicsDebt = 1.0 / 3.0;
}  // namespace

// ---------------------------------------------------------------- frame loop

void World::setTimeScale(float scale) {
    // A negative scale becomes 0, and so does NaN, because std::max then returns its first
    // argument. runFrame reads the scale once at its start, so a change made in a hook counts from
    // the next frame.
    time_.timeScale = std::max(0.0f, scale);
}

// Order -5 runs before order 0 whatever the sequence; the sequence only decides between equal
// orders. The sorted inserts with upper_bound rely on this order.
bool World::runsBefore(const Component* a, const Component* b) {
    if (a->order_ != b->order_)
        return a->order_ < b->order_;
    return a->sequence_ < b->sequence_;
}

// Called before a step starts iterating, so the lists do not grow under the loop. A new component
// joins each per-hook list whether or not it overrides that hook; forEachHooked thins the lists
// later.
void World::flushPendingHooks() {
    if (pendingHooked_.empty())
        return;
    for (Component* c : pendingHooked_) {
        hooked_.insert(std::upper_bound(hooked_.begin(), hooked_.end(), c, runsBefore), c);
        for (auto& callers : hookCallers_)
            callers.insert(std::upper_bound(callers.begin(), callers.end(), c, runsBefore), c);
    }
    pendingHooked_.clear();
}

std::vector<Component*> World::hookedInOrder() const {
    // The hook list itself stays as it is: this may run from a hook while it is iterated.
    std::vector<Component*> all = hooked_;
    for (Component* c : pendingHooked_)
        all.insert(std::upper_bound(all.begin(), all.end(), c, runsBefore), c);
    return all;
}

template <class Fn>
void World::forEachHooked(size_t hook, Fn&& fn) {
    flushPendingHooks();
    std::vector<Component*>& callers = hookCallers_[hook];
    const unsigned bit = 1u << hook;
    bool unusedFound = false;
    // Fixed before the first call; components created by a hook wait in pendingHooked_ until the
    // next flush.
    const size_t count = callers.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = callers[i];
        // Checked right before each call, since an earlier hook in the same pass may have disabled
        // or destroyed this component. A component whose first-frame hook has not run yet is
        // skipped.
        if (c->started_ && c->enableSent_ && !c->destroying_) {
            fn(*c);
            // Read after the call, so a mark set during the call itself counts. Removal waits
            // until the loop is over, as erasing here would shift the indices.
            unusedFound = unusedFound || (c->unusedHooks_ & bit);
        }
    }
    // Components freed this frame are still readable until collectGarbage.
    if (unusedFound)
        std::erase_if(callers, [bit](const Component* c) { return (c->unusedHooks_ & bit) != 0; });
}

void World::runFrame(float unscaledFrameTime) {
    const double scaled = static_cast<double>(unscaledFrameTime) * time_.timeScale;
    // The running totals are kept as doubles and only published as floats, so small frame times
    // are not lost to rounding in a long session.
    realTime_ += unscaledFrameTime;
    gameTime_ += scaled;
    ++time_.frameCount;
    time_.unscaledFrameTime = unscaledFrameTime;
    time_.frameTime = static_cast<float>(scaled);
    time_.realTime = static_cast<float>(realTime_);
    time_.gameTime = static_cast<float>(gameTime_);
    levelTime_ += scaled;
    time_.timeSinceLevelLoad = static_cast<float>(levelTime_);

    forEachSystem([&](EngineSystem& s) { s.readInput(*this); });

    // With a 0.02 s step, a frame of 0.05 s runs two steps and carries 0.01 s over, so the next
    // such frame runs three. A frame of 1 s is cut to a third of a second: 16 steps, with about
    // 0.013 s left.
    physicsDebt_ = std::min(physicsDebt_ + scaled, kMaxPhysicsDebt);
    constexpr double step = Time::kPhysicsStep;
    // The small slack keeps rounding in the repeated subtraction from putting off a step that is
    // due.
    while (physicsDebt_ >= step - 1e-9) {
        physicsDebt_ -= step;
        forEachHooked(Component::kPhysicsStepHook, [](Component& c) { c.onPhysicsStep(); });
        forEachSystem([&](EngineSystem& s) { s.simulatePhysics(*this, Time::kPhysicsStep); });
    }

    if (!startQueue_.empty()) {
        // The queue is moved out first, so components queued by a first-frame hook start next
        // frame instead of changing the list being walked.
        auto starting = std::move(startQueue_);
        startQueue_.clear();
        std::stable_sort(starting.begin(), starting.end(),
                         [](const Component* a, const Component* b) {
                             return a->orderInFrame() < b->orderInFrame();
                         });
        for (Component* c : starting) {
            // A component queued twice starts once, because started_ is set before its hook. One
            // that is disabled by now is dropped from this queue without being started.
            if (!c->started_ && c->alive() && c->enableSent_ && !c->destroying_) {
                c->started_ = true;
                c->onFirstFrame();
            }
        }
    }

    forEachHooked(Component::kFrameHook, [](Component& c) { c.onFrame(); });

    forEachSystem([&](EngineSystem& s) { s.pollRequests(*this); });
    runPosted();
    runOutsideWork();
    runDelayedCalls();
    resumeTasks(false);

    forEachHooked(Component::kAfterFrameHook, [](Component& c) { c.onAfterFrame(); });

    forEachSystem([&](EngineSystem& s) { s.draw(*this); });

    resumeTasks(true);

    // Destroys come before the scene load, and memory is freed last, because the hook lists may
    // still point at dead components until collectGarbage has purged them.
    applyDestroys();
    if (requestedScene_ >= 0) {
        // Cleared before loading, so a load requested by a hook of the new scene is kept for the
        // next frame.
        const int index = std::exchange(requestedScene_, -1);
        applySceneLoad(index);
    }
    collectGarbage();
}

void World::postToMainThread(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void World::runPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // Swapped out under the lock but run without it: work may post again without deadlocking,
        // and what it posts runs next frame.
        work.swap(posted_);
    }
    for (auto& w : work)
        w();
}

OutsideJob World::beginOutsideJob(double latency, double patience, std::function<void()> onGiveUp) {
    return outside_->begin(realTime_, time_.frameCount, latency, patience, std::move(onGiveUp));
}

bool World::nextFrameWaits(float unscaledFrameTime) const {
    // Uses the clock and frame number that runFrame will have reached by the time it looks at
    // outside work, so both judge the same moment.
    return outsideClock_ == OutsideClock::Simulated &&
           outside_->wouldWait(realTime_ + unscaledFrameTime, time_.frameCount + 1);
}

void World::runOutsideWork() {
    const auto pump = [this](std::chrono::milliseconds most) {
        bool waited = false;
        // The call stands left of the || so that each system is pumped even after one has reported
        // waiting.
        forEachSystem([&](EngineSystem& s) { waited = s.awaitOutsideWork(*this, most) || waited; });
        return waited;
    };
    for (auto& outcome : outside_->takeSeen(outsideClock_, realTime_, time_.frameCount, pump))
        outcome();
}

void World::runDelayedCalls() {
    // Calls added while this runs lie beyond count and wait for the next frame. Entries are
    // reached by index because growth may move the vector, and are only marked here, then erased
    // after the loop.
    const size_t count = delayedCalls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (delayedCalls_[i].cancelled || !delayedCalls_[i].owner) {
            delayedCalls_[i].cancelled = true;
            continue;
        }
        if (gameTime_ + 1e-9 < delayedCalls_[i].due)
            continue;
        auto call = delayedCalls_[i].call;  // the list may grow while it runs
        if (delayedCalls_[i].interval >= 0) {
            // Counted from the old due time, so repeats do not drift. A call due at 1.0 with
            // interval 0.1, first seen at 1.35, runs once and is next due at 1.1, catching up one
            // call per frame. The minimum keeps the due time moving for interval 0.
            delayedCalls_[i].due += std::max(delayedCalls_[i].interval, 1e-4f);
        } else {
            delayedCalls_[i].cancelled = true;
        }
        call();
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled; });
}

uint64_t World::startTask(Component& owner, Task task) {
    // From here the world owns the coroutine and must destroy it on each path, including the
    // refusal below.
    Task::Handle handle = task.release();
    if (!handle)
        return 0;
    const uint64_t id = nextTaskId_++;
    if (!owner.alive() || !owner.owner_->activeInHierarchy()) {
        handle.destroy();
        log::warning("A task cannot start on an inactive or destroyed object: " + owner.name());
        return 0;
    }
    // Listed before its first run, so a cancel made from inside the task finds it. The list keeps
    // the reference valid while the task starts others.
    tasks_.push_back(TaskState{id, Ref<Component>(&owner), owner.owner_, handle});
    resume(tasks_.back());
    return id;
}

void World::resume(TaskState& task) {
    // Marks the coroutine as executing: releaseCancelledTasks must not destroy it then, even if it
    // cancels itself. It is released by a later pass.
    task.running = true;
    task.handle.resume();
    task.running = false;
    if (task.cancelled || task.handle.done()) {
        task.cancelled = true;
        return;
    }
    const TaskWait& wait = task.handle.promise().wait;
    task.resumeAt = gameTime_ + wait.seconds;
    // A frame wait begun in frame 10 is ready in frame 11, even when the task was started before
    // step 5 of frame 10.
    task.resumeFrame = time_.frameCount + 1;
}

bool World::taskReady(const TaskState& task, bool endOfFrame) const {
    const TaskWait& wait = task.handle.promise().wait;
    switch (wait.kind) {
        case TaskWait::Kind::EndOfFrame:
            return endOfFrame;
        case TaskWait::Kind::Frame:
            return !endOfFrame && time_.frameCount >= task.resumeFrame;
        case TaskWait::Kind::Seconds:
            return !endOfFrame && gameTime_ + 1e-9 >= task.resumeAt;
        case TaskWait::Kind::Condition:
            // A condition wait without a function is ready at once; otherwise the function is
            // asked on each pass until it returns true.
            return !endOfFrame && (!wait.ready || wait.ready());
        case TaskWait::Kind::None:
            return !endOfFrame;
    }
    return false;
}

void World::resumeTasks(bool endOfFrame) {
    // Tasks started while this runs go at the back and have already run up to their wait.
    // Known by their ids, as tasks released meanwhile change the list's length.
    const uint64_t firstStartedMeanwhile = nextTaskId_;
    // Ids grow and new tasks go to the back, so the first id at or past the mark ends the pass.
    // The current entry survives cancels made by its own task because it is marked running.
    for (auto it = tasks_.begin(); it != tasks_.end() && it->id < firstStartedMeanwhile; ++it) {
        if (it->cancelled || !it->owner) {
            it->cancelled = true;
            continue;
        }
        if (taskReady(*it, endOfFrame))
            resume(*it);
    }
    releaseCancelledTasks();
}

void World::cancelTasksOf(const Component* owner, const SceneObject* object) {
    for (auto& t : tasks_) {
        // A null argument matches nothing, so callers can cancel by component, by object or by
        // both.
        if ((owner && t.owner.get() == owner) || (object && t.object == object))
            t.cancelled = true;
    }
    // Released right away, so the tasks' locals go now.
    releaseCancelledTasks();
}

void World::releaseCancelledTasks() {
    for (auto t = tasks_.begin(); t != tasks_.end();) {
        if (t->cancelled && !t->running) {
            t->handle.destroy();
            t = tasks_.erase(t);
        } else {
            ++t;
        }
    }
}

void World::applyDestroys() {
    // Destroy hooks may queue further destroys; looping applies those in the same frame. An object
    // queued twice, or already gone, reads as null the second time and is skipped.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Object>& ref : queue) {
            if (Object* o = ref.get())
                destroyImmediate(*o);
        }
    }
}

void World::collectGarbage() {
    if (hookedHasDead_) {
        // The lists are purged while the dead components are still in memory, since the test reads
        // them. Freeing them first would leave dangling pointers here.
        std::erase_if(hooked_, [](const Component* c) { return !c->alive(); });
        for (auto& callers : hookCallers_)
            std::erase_if(callers, [](const Component* c) { return !c->alive(); });
        std::erase_if(pendingHooked_, [](const Component* c) { return !c->alive(); });
        std::erase_if(startQueue_, [](const Component* c) { return !c->alive(); });
        std::erase_if(deferredCreate_, [](const Component* c) { return !c->alive(); });
        std::erase(objects_, nullptr);
        for (size_t k = 0; k < objects_.size(); ++k)
            objects_[k]->slot_ = k;
        hookedHasDead_ = false;
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

// ---------------------------------------------------------------- application

void World::setAppPaused(bool paused) {
    if (paused == appPaused_)
        return;
    appPaused_ = paused;
    for (Component* c : hookedInOrder()) {
        // The loop walks a copy, so a hook may create components, and this test skips those that
        // an earlier hook destroyed.
        if (c->alive() && c->enableSent_)
            c->onAppPause(paused);
    }
}

void World::quit() {
    if (quitRequested_)
        return;
    // Raised before the hooks run, so a quit called from one of them returns at once.
    quitRequested_ = true;
    for (Component* c : hookedInOrder()) {
        // Tests created_ rather than enableSent_, so disabled components are told as well.
        if (c->alive() && c->created_)
            c->onAppQuit();
    }
    forEachSystem([&](EngineSystem& s) { s.appQuitting(*this); });
}

}  // namespace lapline
