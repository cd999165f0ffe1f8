#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace lapline {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::setOwner(SceneObject& owner) {
    owner_ = &owner;
    transform_ = &owner.transform();
    world_ = &owner.world();
}

const std::string& Component::name() const {
    return owner_->name();
}
std::string Component::kindName() const {
    return typeName(typeid(*this));
}
const std::string& Component::tag() const {
    return owner_->tag();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!owner_ || !created_ || destroying_ || !owner_->activeInHierarchy())
        return;
    if (enabled) {
        world().enable(*this);
    } else {
        world().disable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && alive();
}

void Component::invokeLater(std::string name, float delay, std::function<void()> call) {
    invokeRepeating(std::move(name), delay, -1.0f, std::move(call));
}

void Component::invokeRepeating(std::string name, float delay, float interval,
                                std::function<void()> call) {
    World& w = world();
    w.delayedCalls_.push_back(World::DelayedCall{Ref<Component>(this), std::move(name),
                                                 w.gameTime_ + delay, interval, std::move(call)});
}

void Component::cancelInvoke(std::string_view name) {
    for (auto& call : world().delayedCalls_) {
        if (call.owner.get() == this && call.name == name)
            call.cancelled = true;
    }
}

void Component::cancelAllInvokes() {
    for (auto& call : world().delayedCalls_) {
        if (call.owner.get() == this)
            call.cancelled = true;
    }
}

bool Component::isInvoking(std::string_view name) const {
    for (const auto& call : world().delayedCalls_) {
        if (call.owner.get() == this && call.name == name && !call.cancelled)
            return true;
    }
    return false;
}

uint64_t Component::startTask(Task task) {
    return world().startTask(*this, std::move(task));
}

void Component::stopTask(uint64_t id) {
    for (auto& t : world().tasks_) {
        if (t.id == id && t.owner.get() == this)
            t.cancelled = true;
    }
}

void Component::stopAllTasks() {
    world().cancelTasksOf(this, nullptr);
}

}  // namespace lapline
