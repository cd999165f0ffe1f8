#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace lapline {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->setOwner(*this);
    components_.push_back(std::move(transform));
}

SceneObject::SceneObject(World& world, const SceneObject& source)
    : Object(source),
      world_(&world),
      name_(source.name_),
      tag_(source.tag_),
      layer_(source.layer_),
      activeSelf_(source.activeSelf_),
      activeInHierarchy_(source.activeSelf_) {
    auto transform = std::make_unique<Transform>(*source.transform_);
    transform_ = transform.get();
    transform->setOwner(*this);
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroying_)
        return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    if (now) {
        world_->objectActivated(*this);
    } else {
        world_->objectDeactivated(*this);
    }
    const auto children = transform_->children();  // hooks may re-parent
    for (Transform* child : children)
        child->sceneObject().refreshActiveInHierarchy();
}

void SceneObject::markPersistent() {
    if (transform_->parent()) {
        log::warning("Only root objects can survive scene loads: " + name_);
        return;
    }
    persistent_ = true;
}

void SceneObject::attach(std::unique_ptr<Component> component, Component::Copier copier,
                         int order) {
    Component& c = *component;
    c.setOwner(*this);
    c.copier_ = copier;
    c.order_ = order;
    c.sequence_ = world_->nextSequence_++;
    components_.push_back(std::move(component));
    world_->componentAttached(c);
}

}  // namespace lapline
