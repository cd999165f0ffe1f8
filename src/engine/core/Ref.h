#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace lapline {

namespace detail {
// Swaps a token of the source tree for the matching token of its copy while a template copy
// is being made, so references inside the copied tree point at the copies.
std::shared_ptr<LifeToken> remapForCopy(const std::shared_ptr<LifeToken>& token);
}  // namespace detail

// A reference to a scene object or component that never dangles: once its target is
// destroyed it reads as absent.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : token_(target ? target->lifeToken() : nullptr) {}
    Ref(T& target) : token_(target.lifeToken()) {}
    Ref(const Ref& other) : token_(detail::remapForCopy(other.token_)) {}
    Ref(Ref&&) noexcept = default;
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : token_(detail::remapForCopy(other.token())) {}

    Ref& operator=(const Ref& other) {
        token_ = detail::remapForCopy(other.token_);
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;

    // The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return token_ && token_->object ? static_cast<T*>(token_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The plain reference test: true once set, even if the target was destroyed since.
    bool isSet() const { return token_ != nullptr; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<LifeToken> token_;
};

// A reference to a component of a type known only at run time.
template <class T>
Ref<T> refTo(T* target) {
    return Ref<T>(target);
}

}  // namespace lapline
