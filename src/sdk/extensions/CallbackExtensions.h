#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <ranges>
#include <utility>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "sdk/extensions/Absence.h"

namespace TovarnSDKSlim::ExtensionMethods {

// Calls a plain callback or listener with its arguments when it is set.
template <class F, class... Args>
requires std::invocable<const F&, Args...>
void InvokeSafe(const F& i_Action, Args&&... args) {
    if (!detail::isUnset(i_Action))
        std::invoke(i_Action, std::forward<Args>(args)...);
}
inline void InvokeSafe(const lapline::Event<>* i_Event) {
    if (i_Event)
        i_Event->invoke();
}
inline void InvokeSafe(const lapline::Event<>& i_Event) {
    i_Event.invoke();
}

// InvokeSafe for every element, in order.
template <std::ranges::range R, class F>
void ForEach2(const R& i_Array, const F& i_Action) {
    for (const auto& element : i_Array)
        InvokeSafe(i_Action, element);
}

// Both do nothing unless the button (not destroyed) and the listener are present.
void AddListener(lapline::Button* i_Button, const lapline::Listener<>& i_Action);
void RemoveListener(lapline::Button* i_Button, const lapline::Listener<>& i_Action);

// What RegisterOnce leaves on the event: the callback and the wrapper that calls it once.
template <class... Args>
struct OneShotListener {
    lapline::Event<Args...>* i_Action = nullptr;
    lapline::Listener<Args...> i_Callback;
    // Held weakly: the event owns the wrapper, and the wrapper owns this record.
    lapline::WeakListener<Args...> tempAction;
};

// Calls the callback at the event's next firing only. The callback itself is never added.
template <class... Args>
void RegisterOnce(lapline::Event<Args...>& i_Action, lapline::Listener<Args...> i_Callback) {
    auto record = std::make_shared<OneShotListener<Args...>>();
    record->i_Action = &i_Action;
    record->i_Callback = std::move(i_Callback);
    lapline::Listener<Args...> wrapper([record](Args... args) {
        if (record->i_Callback)
            record->i_Callback(args...);
        if (auto self = record->tempAction.lock())
            record->i_Action->removeListener(self);
    });
    record->tempAction = wrapper.weak();
    i_Action.addListener(std::move(wrapper));
}

}  // namespace TovarnSDKSlim::ExtensionMethods
