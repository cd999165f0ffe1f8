#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "sdk/singletons/ISingelton.h"
#include "sdk/singletons/SingletonBase.h"

namespace TovarnSDKSlim {

// A manager component that exists once and is reachable from anywhere: a class derives from
// Singleton of itself (class AnalyticsManager : public Singleton<AnalyticsManager>). State is
// separate for every T. Main thread only.
template <class T>
class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
public:
    // The registered instance; else an active one found in the loaded scenes; else a new one on
    // a new scene object. Nothing while the application quits and none is left.
    static T* Instance();
    // True when no live instance is registered; never searches or creates.
    static bool IsInstanceNull() { return !s_Instance; }

    bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
    void SetIsSingletonLogsEnabled(bool i_Value) override { m_IsSingletonLogsEnabled = i_Value; }

    // Keeps the scene object across scene loads.
    bool DontDestroyLoad = false;

protected:
    // A duplicate destroys its whole scene object here; the registered one goes on to
    // OnAwakeEvent.
    void onCreate() final;
    // The subclass's creation work; overrides of this and of the hooks below call the base.
    virtual void OnAwakeEvent() {}
    void onFirstFrame() override {}
    void onDisable() override {}
    void onDestroyed() override {}
    void onAppQuit() override { applicationIsQuitting = true; }

    void setDontDestroyOnLoad();

    bool m_IsDestroyed = false;
    static inline bool applicationIsQuitting = false;

private:
    bool m_IsSingletonLogsEnabled = false;
    static inline lapline::Ref<T> s_Instance;
};

template <class T>
T* Singleton<T>::Instance() {
    if (T* live = s_Instance.get())
        return live;
    const std::string& typeName = lapline::typeName<T>();
    lapline::World* world = lapline::World::currentOrNull();
    if (!world) {
        lapline::log::error("[Singleton] No running engine for '" + typeName + "'.");
        return nullptr;
    }

    s_Instance = world->findComponent<T>();
    if (T* found = s_Instance.get()) {
        if (found->IsSingletonLogsEnabled()) {
            lapline::log::info("[Singleton] Found instance of '" + typeName +
                               "': " + found->sceneObject().name());
        }
        return found;
    }

    if (applicationIsQuitting) {
        lapline::log::warning("[Singleton] IsQuitting Instance '" + typeName +
                              "' is null, returning.");
        return nullptr;
    }

    lapline::SceneObject& object = world->createObject();
    T& created = object.template addComponent<T>();  // its onCreate registers it already
    s_Instance = &created;
    object.setName("[Singleton] " + typeName);
    lapline::log::info("[Singleton] An instance of '" + typeName +
                       "' was created: " + object.toString());
    return s_Instance.get();
}

template <class T>
void Singleton<T>::onCreate() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    if (!s_Instance) {
        // Looked up rather than cast: a class between Singleton<T> and T is not a T.
        s_Instance = this->template getComponent<T>();
    } else if (s_Instance.get() != this) {
        m_IsDestroyed = true;
        // At once, so the duplicate and the other components of its object never take part in
        // a frame.
        this->world().destroyImmediate(this->sceneObject());
        return;
    }
    if (DontDestroyLoad)
        setDontDestroyOnLoad();
    OnAwakeEvent();
}

template <class T>
void Singleton<T>::setDontDestroyOnLoad() {
    DontDestroyLoad = true;
    if (this->transform().parent())
        this->transform().setParent(nullptr);
    this->sceneObject().markPersistent();
}

}  // namespace TovarnSDKSlim
