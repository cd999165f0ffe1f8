#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "sdk/pools/SerializedDictionary.h"
#include "sdk/pools/ePoolType.h"
#include "sdk/singletons/Singleton.h"

namespace TovarnSDKSlim {

class PoolManager;

// Ready-made inactive copies of templates, one pool per ePoolType, kept under
//   manager object > "Pool Holder" > one holder per type (named after it) > the copies.
// Pools are normally stored with the scene; on creation the manager only rebuilds its lists
// from them, or builds them when they do not match the definitions.
class PoolManagerBase : public Singleton<PoolManager> {
public:
    // An active copy, or nothing (with an error line) when the pool cannot make one.
    lapline::SceneObject* Dequeue(ePoolType i_type);
    lapline::SceneObject* Dequeue(ePoolType i_type, lapline::Vec3 i_Position);
    // Takes the object (back) into the pool: inactive, under the type's holder, at the origin.
    void Queue(ePoolType i_Type, lapline::SceneObject* i_Object);
    // Every handed-out copy back to its pool.
    virtual void OnCoreLoop_Reset();

    DictionaryPoolTypeListPoolConfig PoolItemsDefinition;
    // Pool Objects
    DictionaryPoolTypeListSceneObject ActiveObjects;
    DictionaryPoolTypeListSceneObject AvailableObjects;
    // Pool Holders
    lapline::Ref<lapline::Transform> PoolHolder;
    DictionaryPoolTypeListTransform PoolHolderType;

protected:
    void OnAwakeEvent() override;
    void onFirstFrame() override;
    void onDisable() override;
    void onEnable() override {}

private:
    void Prebake();
    void RemoveTransforms();
    void CreateTransforms();
    void CreateFromExistingTransforms();
    void RebuildLists();
    void ClearLists();
    lapline::SceneObject* DequeueObject(ePoolType i_type);

    lapline::Transform* holderOf(ePoolType i_Type);
};

}  // namespace TovarnSDKSlim
