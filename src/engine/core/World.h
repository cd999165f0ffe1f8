#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/OutsideWork.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace lapline {

// The running engine: the loaded scene and the persistent objects, the clocks and the frame
// loop. One frame, with dt = frame time x time scale:
//   1. input is read;
//   2. physics steps, as many as the fixed 0.02 s step fits into the scaled time passed:
//      physics-step hooks, then the simulation, then trigger and collision hooks;
//   3. first-frame hooks of components enabled since the last frame;
//   4. every-frame hooks;
//   5. web requests are polled; work posted to the main thread, outside work the game sees
//      now (see OutsideClock), delayed calls that are due, then tasks whose wait is over;
//   6. after-every-frame hooks;
//   7. drawing;
//   8. tasks waiting for the end of the frame;
//   9. destroys and a requested scene load are applied.
// Within a step lower execution-order numbers run first, then creation order. Time scale 0
// stops game time, physics steps, game-time waits and delayed calls; frames go on.
//
// A component's creation hook runs when its object is first active in a loaded scene (or at
// once when added to an active object); while a scene builder runs, hooks wait until the
// builder has finished.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process; the most recently constructed one that still lives.
    static World& current();
    static World* currentOrNull();

    // --- objects ---
    SceneObject& createObject(std::string name = "SceneObject");
    // Under `parent`, at its local origin.
    SceneObject& createObject(std::string name, Transform& parent);
    // A copy of the whole tree with its components' fields; references inside the tree
    // point at the copies. Components that cannot be copied are left out with an error.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // Applied at the end of the frame.
    void destroy(Object& object);
    void destroy(SceneObject* object) {
        if (object)
            destroy(*object);
    }
    // Applied at once: hooks run now and references read as absent from now on.
    void destroyImmediate(Object& object);

    // --- look-up in the loaded scenes (the current one, then the persistent objects) ---
    // "Active" means active in the hierarchy; a disabled component is still found.
    SceneObject* find(std::string_view name) const;  // active objects only
    SceneObject* findWithTag(std::string_view tag) const;
    // The first active object, depth first, that matches.
    SceneObject* findFirst(const std::function<bool(const SceneObject&)>& match) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    // Roots of the current scene, or of the persistent objects, in creation order.
    std::vector<SceneObject*> rootObjects(bool persistent = false) const;
    // Every live object, creation order.
    std::vector<SceneObject*> allObjects() const;

    // --- scenes ---
    SceneRegistry& scenes() { return scenes_; }
    // Replaces the current scene at the end of the frame.
    void loadScene(int buildIndex);
    // Replaces the current scene now; for start-up and tests.
    void loadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const { return scenes_.name(activeScene_); }
    // True while a scene builder runs.
    bool loading() const { return loading_; }

    // --- time ---
    const Time& time() const { return time_; }
    void setTimeScale(float scale);

    // --- chance ---
    // Each consumer of chance (the race's grid, the creative pick, ...) draws from a generator
    // of its own, seeded from the world's seed and the consumer's name, so one consumer's
    // draws never move another's. Seeding again starts every consumer over.
    void seedRandom(std::uint64_t seed);
    Random& random(std::string_view consumer);

    // --- frame loop ---
    void runFrame(float unscaledFrameTime);
    template <class S, class... Args>
    S& addSystem(Args&&... args);
    template <class S>
    S* system() const;

    // --- threads ---
    // Safe from any thread: runs on the main thread at step 5 of the next frame, before
    // outside work, delayed calls and tasks. Game code never runs off the main thread
    // otherwise. From another thread its frame follows that thread's speed: work the game
    // awaits from there is an outside job instead.
    void postToMainThread(std::function<void()> work);

    // --- outside work ---
    // Headless worlds use the simulated clock (the default); a window uses the wall clock.
    void setOutsideClock(OutsideClock clock) { outsideClock_ = clock; }
    OutsideClock outsideClock() const { return outsideClock_; }
    // Work the game hands outside its frames and awaits. Under the simulated clock it is seen
    // `latency` seconds of the world's real time from now, and a frame waits at most
    // `patience` seconds of wall time for it; after that `onGiveUp` is what the game sees.
    OutsideJob beginOutsideJob(double latency, double patience,
                               std::function<void()> onGiveUp = {});
    std::size_t outsideJobsAwaited() const { return outside_->awaited(); }
    // Whether the next frame, of this length, would wait in wall time for outside work: a
    // runner that cannot wait inside a frame (a web page's) runs it once this is false.
    bool nextFrameWaits(float unscaledFrameTime) const;

    // --- application ---
    void setAppPaused(bool paused);
    // Calls every component's quit hook once and raises the quit flag.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // --- layers ---
    int layerIndex(std::string_view name) const;  // -1 when no layer has that name
    const std::string& layerName(int index) const;
    void setLayerName(int index, std::string name);

    // --- called by the physics layer ---
    enum class ContactEvent { TriggerEnter, TriggerExit, CollisionContact, CollisionEnd };
    void dispatchContact(SceneObject& receiver, ContactEvent event, const Contact& contact);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        double due;
        float interval;  // < 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    struct TaskState {
        uint64_t id;
        Ref<Component> owner;
        SceneObject* object;
        Task::Handle handle;
        double resumeAt = 0;
        int64_t resumeFrame = 0;
        bool running = false;
        bool cancelled = false;
    };

    SceneObject& registerObject(std::unique_ptr<SceneObject> object);
    SceneObject& copyTree(const SceneObject& source, Transform* parent,
                          std::vector<SceneObject*>& copies);
    void componentAttached(Component& component);
    void objectActivated(SceneObject& object);
    void objectDeactivated(SceneObject& object);
    void create(Component& component);
    void enable(Component& component);
    void disable(Component& component);
    void destroyObjectNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void detachRoot(SceneObject& object);
    void addRoot(SceneObject& object);

    static bool runsBefore(const Component* a, const Component* b);
    void flushPendingHooks();
    std::vector<Component*> hookedInOrder() const;
    template <class Fn>
    void forEachHooked(size_t hook, Fn&& fn);
    void runPosted();
    void runOutsideWork();
    void runDelayedCalls();
    void resumeTasks(bool endOfFrame);
    void resume(TaskState& task);
    bool taskReady(const TaskState& task, bool endOfFrame) const;
    void cancelTasksOf(const Component* owner, const SceneObject* object);
    void releaseCancelledTasks();
    uint64_t startTask(Component& owner, Task task);
    void applyDestroys();
    void applySceneLoad(int buildIndex);
    void collectGarbage();

    template <class Fn>
    void walkLoaded(Fn&& fn, bool includeInactive) const;
    // By index: a system may add another while the frame calls them.
    template <class Fn>
    void forEachSystem(Fn&& fn) {
        for (size_t i = 0; i < systems_.size(); ++i)
            fn(*systems_[i]);
    }

    SceneRegistry scenes_;
    Time time_;
    double gameTime_ = 0, realTime_ = 0, levelTime_ = 0, physicsDebt_ = 0;
    std::uint64_t seed_ = 1;
    std::map<std::string, Random, std::less<>> randoms_;  // by consumer
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // Systems found by type, keyed by a per-type address: hooks ask for theirs every frame,
    // and a dynamic_cast over every system each time showed in the race's step.
    struct SystemLookup {
        const void* type;
        void* system;
    };
    template <class S>
    static constexpr char systemType = 0;
    mutable std::vector<SystemLookup> systemLookups_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> hooked_;         // created components, by (order, sequence)
    std::vector<Component*> pendingHooked_;  // created while a step was iterating
    // hooked_ once per per-frame hook, less the components found not to override it.
    std::array<std::vector<Component*>, 3> hookCallers_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> deferredCreate_;  // waiting for the scene builder to finish
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool hookedHasDead_ = false;
    std::vector<DelayedCall> delayedCalls_;
    std::list<TaskState> tasks_;
    uint64_t nextTaskId_ = 1;
    uint64_t nextSequence_ = 1;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::shared_ptr<detail::OutsideWork> outside_ = std::make_shared<detail::OutsideWork>();
    OutsideClock outsideClock_ = OutsideClock::Simulated;

    int activeScene_ = -1;
    int requestedScene_ = -1;
    bool loading_ = false;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    std::array<std::string, 32> layers_;
    World* previous_ = nullptr;
};

template <class S, class... Args>
S& World::addSystem(Args&&... args) {
    auto system = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *system;
    systems_.push_back(std::move(system));
    systemLookups_.clear();  // a type not found before may be this one
    ref.attached(*this);
    return ref;
}

template <class S>
S* World::system() const {
    for (const SystemLookup& lookup : systemLookups_)
        if (lookup.type == &systemType<S>)
            return static_cast<S*>(lookup.system);
    S* found = nullptr;
    for (const auto& s : systems_) {
        if ((found = dynamic_cast<S*>(s.get())))
            break;
    }
    systemLookups_.push_back({&systemType<S>, found});
    return found;
}

template <class Fn>
void World::walkLoaded(Fn&& fn, bool includeInactive) const {
    // Depth first from each root; the current scene's roots come before persistent ones.
    auto walk = [&](auto& self, const SceneObject& object) -> bool {
        if (!object.alive() || (!includeInactive && !object.activeInHierarchy()))
            return false;
        if (fn(const_cast<SceneObject&>(object)))
            return true;
        for (const Transform* child : object.transform().children()) {
            if (self(self, child->sceneObject()))
                return true;
        }
        return false;
    };
    for (bool persistentPass : {false, true}) {
        for (const SceneObject* root : roots_) {
            if (root->persistent() == persistentPass && walk(walk, *root))
                return;
        }
    }
}

template <class T>
T* World::findComponent(bool includeInactive) const {
    T* found = nullptr;
    walkLoaded(
        [&](SceneObject& object) {
            found = object.getComponent<T>();
            return found != nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> World::findComponents(bool includeInactive) const {
    std::vector<T*> found;
    walkLoaded(
        [&](SceneObject& object) {
            for (T* c : object.getComponents<T>())
                found.push_back(c);
            return false;
        },
        includeInactive);
    return found;
}

}  // namespace lapline
