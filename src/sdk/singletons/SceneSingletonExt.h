/*
 * Gives a component class T one shared instance, held per T in m_Instance next to a shutdown flag.
 * A component registers itself from onCreate if the place is free; otherwise instance() finds one
 * in the world or creates it on demand. Once a component of type T has run the quit hook here,
 * instance() returns nothing.
 */
#pragma once

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace TovarnSDKSlim {

// The lighter singleton flavour: a missing instance is made on a temporary scene object, a
// second component is left alone (it only logs), and nothing is made persistent.
template <class T>
class SceneSingletonExt : public lapline::Component {
public:
    static T* instance();
    // Called once an instance is registered (twice for one made by instance()).
    virtual void Init() {}

protected:
    SceneSingletonExt() = default;
    void onAppQuit() override;

private:
    // Final, so subclasses put their creation work in Init.
    void onCreate() final;

    static inline lapline::Ref<T> m_Instance;
    static inline bool IsShuttingDown = false;
    static constexpr char STR_NoInstanceOfATemporaryOneIsCreated[] =
        "No instance of {0}, a temporary one is created.";
    static constexpr char STR_TempInstanceOf[] = "Temp Instance of ";
    static constexpr char STR_ProblemDuringTheCreationOf[] = "Problem during the creation of {0}";
};

template <class T>
T* SceneSingletonExt<T>::instance() {
    if (IsShuttingDown)
        return nullptr;
    if (T* live = m_Instance.get())
        return live;
    const std::string& typeName = lapline::typeName<T>();
    lapline::World* world = lapline::World::currentOrNull();
    if (!world) {
        lapline::log::error("No running engine for " + typeName);
        return nullptr;
    }

    m_Instance = world->findComponent<T>();
    if (!m_Instance) {
        lapline::log::warning(fmt::format(STR_NoInstanceOfATemporaryOneIsCreated, typeName));
        lapline::SceneObject& object = world->createObject(STR_TempInstanceOf + typeName);
        // Adding the component runs onCreate, which registers it and calls Init; the call further
        // down is then the second, so Init must tolerate repeating.
        object.template addComponent<T>();
        m_Instance = object.template getComponent<T>();
        if (!m_Instance) {
            lapline::log::error(fmt::format(STR_ProblemDuringTheCreationOf, typeName));
            return nullptr;
        }
    }
    T* registered = m_Instance.get();
    registered->Init();
    // Read again rather than returning registered, because an Init override may have destroyed the
    // object.
    return m_Instance.get();
}

template <class T>
void SceneSingletonExt<T>::onCreate() {
    if (!m_Instance) {
        T* self = static_cast<T*>(this);
        m_Instance = self;
        self->Init();
    }
    lapline::log::info(fmt::format("Awaking: {0}", this->sceneObject().name()));
}

template <class T>
void SceneSingletonExt<T>::onAppQuit() {
    // Shared by the whole type and not reset in this class, so the quit hook of a second,
    // unregistered component also closes access.
    IsShuttingDown = true;
    lapline::log::info(fmt::format("Quitting: {0}", this->sceneObject().name()));
    m_Instance = nullptr;
}

}  // namespace TovarnSDKSlim
