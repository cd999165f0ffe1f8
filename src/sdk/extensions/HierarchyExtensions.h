#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

// Searches of the hierarchy in the engine's child order. "A type T" is a template parameter:
// the scene-object type itself or a component type.
namespace TovarnSDKSlim::ExtensionMethods {

namespace detail {
// The object itself when T is the scene-object type, else its component of type T.
template <class T>
T* partOf(lapline::SceneObject& object) {
    if constexpr (std::is_same_v<T, lapline::SceneObject>) {
        return &object;
    } else {
        return object.getComponent<T>();
    }
}

// The transforms of a subtree, the start first, depth first in child order.
inline std::vector<lapline::Transform*> subtree(const lapline::Transform& start,
                                                bool includeInactive) {
    return start.sceneObject().getComponentsInChildren<lapline::Transform>(includeInactive);
}
}  // namespace detail

// The first descendant of that name: each level's direct children (by name or slash path)
// before any deeper level of the same branch, the branches in child order.
lapline::Transform* FindDeepChild(const lapline::Transform* aParent, std::string_view aName);

template <class T>
T* FindDeepChild(const lapline::Transform* aParent, std::string_view aName) {
    if (lapline::Transform* found = FindDeepChild(aParent, aName)) {
        if (T* part = detail::partOf<T>(found->sceneObject()))
            return part;
    }
    lapline::log::error("FindDeepChild didn't find: '" + std::string(aName) +
                        "' on SceneObject: '" + (aParent ? aParent->name() : std::string()) + "'");
    return nullptr;
}

// Depth-first pre-order, the target itself first.
lapline::Transform* Search(lapline::Transform* i_Target, std::string_view i_Name);

// Walks up from i_Parent (at most i_Deep transforms, the start included) to the first that
// holds a descendant of that name; the last one looked at when none does.
lapline::Transform* FindParentThatHasChild(lapline::Transform* i_Parent, std::string_view i_Name,
                                           int i_Deep = 15);

// The last match of the subtree in depth-first order (of the whole tree with i_FindGlobal).
template <class T>
T* FindObject(const lapline::SceneObject& i_Parent, std::string_view i_Name,
              bool i_IncludeInactive = true, bool i_FindGlobal = false) {
    lapline::Transform& start = i_FindGlobal ? i_Parent.transform().root() : i_Parent.transform();
    T* result = nullptr;
    for (lapline::Transform* t : detail::subtree(start, i_IncludeInactive)) {
        if (t->name() == i_Name)
            result = detail::partOf<T>(t->sceneObject());
    }
    return result;
}

// The component T of the first object with the tag: in the parent's subtree, or with
// i_FindGlobal in the active scene's roots (inactive objects always included there).
template <class T>
T* FindObjectTag(const lapline::SceneObject& i_Parent, std::string_view i_TagName,
                 bool i_IncludeInactive = true, bool i_FindGlobal = false) {
    auto firstTagged = [&](const lapline::Transform& start, bool includeInactive) -> T* {
        for (lapline::Transform* t : detail::subtree(start, includeInactive)) {
            if (t->compareTag(i_TagName))
                return detail::partOf<T>(t->sceneObject());
        }
        return nullptr;
    };
    if (!i_FindGlobal)
        return firstTagged(i_Parent.transform(), i_IncludeInactive);
    for (lapline::SceneObject* root : i_Parent.world().rootObjects(false)) {
        for (lapline::Transform* t : detail::subtree(root->transform(), true)) {
            if (t->compareTag(i_TagName))
                return detail::partOf<T>(t->sceneObject());
        }
    }
    return nullptr;
}

// Every T of the loaded scenes (the current one, then the persistent objects), inactive ones
// included.
template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
    lapline::World* world = lapline::World::currentOrNull();
    return world ? world->findComponents<T>(true) : std::vector<T*>{};
}

// The second T of the subtree (active objects only, the transform's own first), or nothing.
template <class T>
T* GetComponentInChildrenNoRoot(const lapline::Transform& i_Transform) {
    const auto found = i_Transform.sceneObject().getComponentsInChildren<T>(false);
    return found.size() < 2 ? nullptr : found[1];
}

// The receiver only says where the call comes from; the search covers the loaded scenes.
template <class T>
T* GetComponenetByTagSafe(const lapline::Component& /*receiver*/, std::string_view i_Tag) {
    lapline::World* world = lapline::World::currentOrNull();
    lapline::SceneObject* tagged = world ? world->findWithTag(i_Tag) : nullptr;
    return tagged ? detail::partOf<T>(*tagged) : nullptr;
}

template <class T>
std::vector<T*> GetComponenetsByTagSafe(const lapline::Component& /*receiver*/,
                                        std::string_view i_Tag) {
    std::vector<T*> found;
    lapline::World* world = lapline::World::currentOrNull();
    if (!world)
        return found;
    for (lapline::SceneObject* tagged : world->findAllWithTag(i_Tag)) {
        if (T* part = detail::partOf<T>(*tagged))
            found.push_back(part);
    }
    return found;
}

// One entry per tagged object of the receiver's subtree (inactive ones included), nullptr for
// those without a T.
template <class T>
std::vector<T*> GetComponenetsInChildrenByTagSafe(const lapline::Component& receiver,
                                                  std::string_view i_Tag) {
    std::vector<T*> found;
    for (lapline::Transform* t : detail::subtree(receiver.transform(), true)) {
        if (t->compareTag(i_Tag))
            found.push_back(detail::partOf<T>(t->sceneObject()));
    }
    return found;
}

template <class T>
T* GetSafeComponent(const lapline::SceneObject& obj) {
    T* found = obj.getComponent<T>();
    if (!found) {
        lapline::log::error(fmt::format("Expected to find component of type {0} but found none {1}",
                                        lapline::typeName<T>(), obj.toString()));
    }
    return found;
}

}  // namespace TovarnSDKSlim::ExtensionMethods
