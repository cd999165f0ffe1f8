#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace lapline {

class SceneObject;
class Transform;
class World;
class Task;
class Component;

// What the physics layer tells a component about the other side of a trigger or collision.
struct Contact {
    SceneObject* other = nullptr;        // the other collider's scene object
    Component* otherCollider = nullptr;  // the other collider itself
    Vec3 point;
    Vec3 normal;
};

// Base of all behaviour attached to a scene object. Hooks are called by the World in the
// frame order; see World.h. A class may set its place in that order with
//     static constexpr int executionOrder = -200;  // lower runs first, default 0
class Component : public Object {
public:
    Component() = default;
    // Copies the fields of a subclass; the copy is attached to no object yet.
    Component(const Component& other);
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    const std::string& name() const override;
    std::string kindName() const override;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const { return this->tag() == tag; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Its place in each step of the frame (the class's executionOrder, default 0).
    int orderInFrame() const { return order_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Delayed calls in game (scaled) time, known by name. They end when the component is
    // destroyed.
    void invokeLater(std::string name, float delay, std::function<void()> call);
    void invokeRepeating(std::string name, float delay, float interval, std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

    // Resumable tasks owned by this component; they stop when it is destroyed or its object
    // is deactivated. The task runs at once up to its first wait.
    uint64_t startTask(Task task);
    void stopTask(uint64_t id);
    void stopAllTasks();

protected:
    // Hooks, in the order of World.h.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    // The three per-frame hooks note when a class leaves them as they are, so the World
    // stops calling them; an override must not call these.
    virtual void onFrame() { unusedHooks_ |= 1u << kFrameHook; }
    virtual void onAfterFrame() { unusedHooks_ |= 1u << kAfterFrameHook; }
    virtual void onPhysicsStep() { unusedHooks_ |= 1u << kPhysicsStepHook; }
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionContact(const Contact&) {}
    virtual void onCollisionEnd(const Contact&) {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onAppQuit() {}
    virtual void onDestroyed() {}

private:
    friend class World;
    friend class SceneObject;

    using Copier = std::unique_ptr<Component> (*)(const Component&);

    // Indexes of the per-frame hooks; bit (1 << index) in unusedHooks_.
    static constexpr size_t kFrameHook = 0;
    static constexpr size_t kAfterFrameHook = 1;
    static constexpr size_t kPhysicsStepHook = 2;

    // Sets owner_, and keeps the owner's transform and world at hand: components reach
    // them many times a frame.
    void setOwner(SceneObject& owner);

    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    Copier copier_ = nullptr;
    uint64_t sequence_ = 0;
    int order_ = 0;
    bool enabled_ = true;
    bool created_ = false;     // onCreate delivered
    bool enableSent_ = false;  // onEnable delivered and no onDisable since
    bool started_ = false;     // onFirstFrame delivered
    bool listed_ = false;      // in the World's hook list
    bool destroying_ = false;
    std::uint8_t unusedHooks_ = 0;  // per-frame hooks this class does not override
};

template <class T>
concept ComponentType = std::derived_from<T, Component>;

}  // namespace lapline
