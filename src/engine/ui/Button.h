#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace lapline {

// A button. A tap (a finger that comes down on it and lifts over it) clicks it; while a
// finger holds it down over it, it is pressed, which the on-screen pedals use for
// press-and-hold.
class Button : public PointerTarget {
public:
    Button() = default;
    // Listeners are bound by whoever builds the copy; copying them would call the original's.
    Button(const Button& other) : PointerTarget(other) {}

    Event<> onClick;
    Event<> onPress;    // pressed() became true
    Event<> onRelease;  // pressed() became false

    // A press by the player: ignored while not interactable or not active and enabled.
    void click();
    // Held down by a pointer now.
    bool pressed() const { return pressed_; }

    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool cancelled) override;

protected:
    void onDisable() override;

private:
    struct Finger {
        int id;
        bool over;
    };
    Finger* finger(int id);
    void refreshPressed();

    std::vector<Finger> fingers_;
    bool pressed_ = false;
};

// A click calls `operation` (a member function or a callable taking T&) on `target` while the
// target lives; once it is destroyed the click does nothing.
template <class T, class Operation>
void callOnClick(Button& button, T& target, Operation operation) {
    const Ref<T> ref(target);
    button.onClick.addListener([ref, operation] {
        if (ref)
            std::invoke(operation, *ref);
    });
}

}  // namespace lapline
