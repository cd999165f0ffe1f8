/*
 * Carries a coroutine from its start through its waits. Each wait function builds a TaskWait, and
 * awaiting it stores that in the promise, where whoever holds the handle can read when to resume.
 * Task owns the coroutine frame until release() hands it over.
 */
#pragma once

#include <exception>
#include <functional>
#include <utility>
#include "engine/core/Coroutine.h"

namespace lapline {

// What a suspended task waits for.
struct TaskWait {
    enum class Kind { None, Seconds, Frame, EndOfFrame, Condition };
    Kind kind = Kind::None;
    float seconds = 0;            // Seconds: game time to wait
    std::function<bool()> ready;  // Condition: resume once it returns true
};

// A resumable task: a coroutine that a component starts with startTask and that waits with
//     co_await waitSeconds(2);  co_await waitFrame();  co_await waitEndOfFrame();
//     co_await waitUntil([&] { return done; });
class Task {
public:
    struct promise_type {
        TaskWait wait;
        Task get_return_object() {
            return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body does not run until the handle is first resumed.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame valid until its owner destroys it.
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // The caller takes over the frame and must destroy it, as World's destructor does for its
    // tasks.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct TaskAwaiter {
    TaskWait wait;
    // Never ready, so even waitSeconds(0) or a condition already true suspends once.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline TaskAwaiter waitSeconds(float seconds) {
    return {TaskWait{TaskWait::Kind::Seconds, seconds, {}}};
}
inline TaskAwaiter waitFrame() {
    return {TaskWait{TaskWait::Kind::Frame, 0, {}}};
}
inline TaskAwaiter waitEndOfFrame() {
    return {TaskWait{TaskWait::Kind::EndOfFrame, 0, {}}};
}
// What ready captures by reference must outlive the wait, since it is called after this returns.
inline TaskAwaiter waitUntil(std::function<bool()> ready) {
    return {TaskWait{TaskWait::Kind::Condition, 0, std::move(ready)}};
}

}  // namespace lapline
