#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lapline {

template <class... Args>
class WeakListener;

// A callback with an identity, so the same listener can be removed again.
template <class... Args>
class Listener {
public:
    Listener() = default;
    template <class F>
    requires std::is_invocable_v<F, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Listener>)Listener(F&& f)
        : fn_(std::make_shared<std::function<void(Args...)>>(std::forward<F>(f))) {}

    void operator()(Args... args) const {
        if (fn_ && *fn_)
            (*fn_)(args...);
    }
    explicit operator bool() const { return fn_ && *fn_; }
    friend bool operator==(const Listener& a, const Listener& b) { return a.fn_ == b.fn_; }

    // A handle that does not keep this listener alive, for a listener that removes itself.
    WeakListener<Args...> weak() const { return WeakListener<Args...>(fn_); }

private:
    friend class WeakListener<Args...>;
    using Function = std::shared_ptr<std::function<void(Args...)>>;
    explicit Listener(Function fn) : fn_(std::move(fn)) {}

    Function fn_;
};

template <class... Args>
class WeakListener {
public:
    WeakListener() = default;
    // The listener while something else still holds it; an empty one after that.
    Listener<Args...> lock() const { return Listener<Args...>(fn_.lock()); }

private:
    friend class Listener<Args...>;
    explicit WeakListener(const typename Listener<Args...>::Function& fn) : fn_(fn) {}

    std::weak_ptr<std::function<void(Args...)>> fn_;
};

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while it fires; the change applies from the next firing.
template <class... Args>
class Event {
public:
    using ListenerType = Listener<Args...>;

    void addListener(ListenerType listener) { listeners_.push_back(std::move(listener)); }
    void removeListener(const ListenerType& listener) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (*it == listener) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot)
            l(args...);
    }

private:
    std::vector<ListenerType> listeners_;
};

}  // namespace lapline
