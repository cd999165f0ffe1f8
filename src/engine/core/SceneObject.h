#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace lapline {

class World;

// An object in a scene: a name, a tag, a layer, an active flag, a transform and components.
// Created and owned by the World (World::createObject, World::instantiate).
class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    World& world() const { return *world_; }
    const std::string& name() const override { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string kindName() const override { return "SceneObject"; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Root objects only: kept when another scene is loaded.
    void markPersistent();
    bool persistent() const { return persistent_; }

    Transform& transform() const { return *transform_; }

    template <ComponentType T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents upward.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;

    // A copy of source's own fields and transform, for World::instantiate.
    SceneObject(World& world, const SceneObject& source);
    void attach(std::unique_ptr<Component> component, Component::Copier copier, int order);
    void refreshActiveInHierarchy();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    uint64_t sequence_ = 0;
    size_t slot_ = 0;  // where the world keeps it
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
template <class T>
int executionOrderOf() {
    if constexpr (requires { T::executionOrder; }) {
        return T::executionOrder;
    } else {
        return 0;
    }
}

template <class T>
std::unique_ptr<Component> copyComponent(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(source));
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <ComponentType T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), &detail::copyComponent<T>, detail::executionOrderOf<T>());
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (c->alive()) {
            if (auto* found = dynamic_cast<T*>(c.get()))
                return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->alive()) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
    }
    return found;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* own = getComponent<T>())
        return own;
    for (Transform* child : transform_->children()) {
        if (T* found = child->sceneObject().getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_)
        return found;
    for (T* own : getComponents<T>())
        found.push_back(own);
    for (Transform* child : transform_->children()) {
        for (T* t : child->sceneObject().getComponentsInChildren<T>(includeInactive)) {
            found.push_back(t);
        }
    }
    return found;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->sceneObject().getComponent<T>())
            return found;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return owner_->getComponentInParent<T>();
}

}  // namespace lapline
