#include "sdk/pools/PoolManagerBase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/extensions/HierarchyExtensions.h"
#include "sdk/pools/PoolManager.h"

namespace TovarnSDKSlim {

namespace {

using lapline::Ref;
using lapline::SceneObject;
using lapline::Transform;

constexpr char kPoolHolderName[] = "Pool Holder";

std::string poolName(ePoolType type) {
    return TovarnSDKSlim::toString(type) + " Pool ";
}

}  // namespace

void PoolManagerBase::OnAwakeEvent() {
    Singleton<PoolManager>::OnAwakeEvent();
    if (!PoolItemsDefinition.empty() &&
        (!PoolHolder || PoolItemsDefinition.size() != PoolHolder->childCount())) {
        Prebake();
        return;
    }
    CreateFromExistingTransforms();
}

void PoolManagerBase::onFirstFrame() {
    Singleton<PoolManager>::onFirstFrame();
}

void PoolManagerBase::onDisable() {
    Singleton<PoolManager>::onDisable();
}

void PoolManagerBase::Prebake() {
    lapline::log::error("Instantiating on Init. Please prebake to save some resources.");
    RemoveTransforms();
    CreateTransforms();
}

void PoolManagerBase::RemoveTransforms() {
    const auto children = transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        world().destroyImmediate((*child)->sceneObject());
    ClearLists();
}

void PoolManagerBase::ClearLists() {
    ActiveObjects.clear();
    AvailableObjects.clear();
    PoolHolderType.clear();
}

void PoolManagerBase::CreateTransforms() {
    SceneObject& holder = world().createObject(kPoolHolderName);
    holder.transform().setParent(&transform());
    PoolHolder = &holder.transform();

    for (const auto& [type, config] : PoolItemsDefinition) {
        const std::string typeName = TovarnSDKSlim::toString(type);
        SceneObject& typeHolder = world().createObject(typeName);
        typeHolder.transform().setParent(&holder.transform());
        PoolHolderType[type] = &typeHolder.transform();

        std::vector<Ref<SceneObject>> copies;
        // Named, not captured as a binding: clang 14 cannot capture structured bindings.
        const auto& poolType = type;
        auto bake = [&](const Ref<SceneObject>& source, int pass) {
            if (!source) {
                lapline::log::error("Template is Null. Check Pool Manager dictionary " + typeName +
                                    " template.");
                return;
            }
            SceneObject& copy = world().instantiate(*source);
            copy.setActive(false);
            copy.setName(poolName(poolType) + std::to_string(pass));
            copy.transform().setParent(&typeHolder.transform());
            copies.emplace_back(copy);
        };
        for (int pass = 0; pass < config.InitialQuantity; ++pass) {
            if (config.UseList) {
                for (const auto& entry : config.TemplateList)
                    bake(entry, pass);
            } else {
                bake(config.Template, pass);
            }
        }
        AvailableObjects[type] = SceneObjectList(std::move(copies));
        ActiveObjects[type] = SceneObjectList();
    }
}

void PoolManagerBase::CreateFromExistingTransforms() {
    ClearLists();
    RebuildLists();
}

void PoolManagerBase::RebuildLists() {
    for (const auto& [type, config] : PoolItemsDefinition) {
        const std::string typeName = TovarnSDKSlim::toString(type);
        Transform* holder = ExtensionMethods::FindDeepChild(&transform(), typeName);
        if (!holder) {
            // The stored pools lack this type: it starts empty and fills on demand.
            lapline::log::warning("Pool holder " + typeName + " not found; the pool starts empty.");
            SceneObject& made = world().createObject(typeName);
            made.transform().setParent(PoolHolder ? PoolHolder.get() : &transform());
            holder = &made.transform();
        }
        PoolHolderType[type] = holder;

        std::vector<Ref<SceneObject>> found;
        for (Transform* child : holder->children()) {
            if (child != PoolHolder.get())
                found.emplace_back(child->sceneObject());
        }
        AvailableObjects[type] = SceneObjectList(std::move(found));
        ActiveObjects[type] = SceneObjectList();
    }
}

Transform* PoolManagerBase::holderOf(ePoolType i_Type) {
    const auto found = PoolHolderType.find(i_Type);
    return found == PoolHolderType.end() ? nullptr : found->second.get();
}

SceneObject* PoolManagerBase::DequeueObject(ePoolType i_type) {
    const std::string typeName = TovarnSDKSlim::toString(i_type);
    const auto definition = PoolItemsDefinition.find(i_type);
    if (definition == PoolItemsDefinition.end()) {
        lapline::log::error("Pool type " + typeName +
                            " has no entry in the Pool Manager dictionary.");
        return nullptr;
    }
    const PoolConfig& config = definition->second;
    lapline::Random& random = world().random("pools");

    auto& available = AvailableObjects[i_type].List;
    // Copies destroyed while they waited (by game code or with their scene) are never handed out.
    std::erase_if(available, [](const Ref<SceneObject>& copy) { return !copy; });

    SceneObject* copy = nullptr;
    if (!available.empty()) {
        const int count = static_cast<int>(available.size());
        const int index = config.UseList ? random.range(0, count) : count - 1;
        copy = available[static_cast<size_t>(index)].get();
        available.erase(available.begin() + index);
    } else {
        const SceneObject* source = nullptr;
        if (config.UseList) {
            if (!config.TemplateList.empty()) {
                const int index = random.range(0, static_cast<int>(config.TemplateList.size()));
                source = config.TemplateList[static_cast<size_t>(index)].get();
            }
            if (!source) {
                lapline::log::error("Template List value is Null. Check Pool Manager dictionary -" +
                                    typeName + " entry.");
                return nullptr;
            }
        } else {
            source = config.Template.get();
            if (!source) {
                lapline::log::error("Template is Null. Check Pool Manager dictionary -" + typeName +
                                    " entry.");
                return nullptr;
            }
        }
        copy = &world().instantiate(*source);
        copy->setName(poolName(i_type));
        if (Transform* holder = holderOf(i_type))
            copy->transform().setParent(holder);
    }
    ActiveObjects[i_type].List.emplace_back(copy);
    return copy;
}

SceneObject* PoolManagerBase::Dequeue(ePoolType i_type) {
    SceneObject* copy = DequeueObject(i_type);
    if (copy)
        copy->setActive(true);
    return copy;
}

SceneObject* PoolManagerBase::Dequeue(ePoolType i_type, lapline::Vec3 i_Position) {
    SceneObject* copy = DequeueObject(i_type);
    if (copy) {
        copy->transform().setPosition(i_Position);
        copy->setActive(true);
    }
    return copy;
}

void PoolManagerBase::Queue(ePoolType i_Type, SceneObject* i_Object) {
    if (!i_Object || !i_Object->alive())
        return;
    if (!PoolItemsDefinition.contains(i_Type)) {
        lapline::log::error("Pool type " + TovarnSDKSlim::toString(i_Type) +
                            " has no entry in the Pool Manager dictionary.");
        return;
    }
    const Ref<SceneObject> object(i_Object);
    auto& active = ActiveObjects[i_Type].List;
    if (auto found = std::find(active.begin(), active.end(), object); found != active.end())
        active.erase(found);
    auto& available = AvailableObjects[i_Type].List;
    if (std::find(available.begin(), available.end(), object) != available.end())
        return;

    available.push_back(object);
    if (Transform* holder = holderOf(i_Type))
        i_Object->transform().setParent(holder);
    i_Object->transform().setPosition(lapline::Vec3::zero());
    i_Object->transform().setRotation(lapline::Quat::identity());
    i_Object->setName(poolName(i_Type));
    i_Object->setActive(false);
}

void PoolManagerBase::OnCoreLoop_Reset() {
    for (auto& [type, list] : ActiveObjects) {
        const auto handedOut = list.List;  // Queue takes entries out of the list
        for (auto copy = handedOut.rbegin(); copy != handedOut.rend(); ++copy)
            Queue(type, copy->get());
        list.List.clear();  // destroyed copies too
    }
}

}  // namespace TovarnSDKSlim
