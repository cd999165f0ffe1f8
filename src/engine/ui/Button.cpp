/*
 * Turns finger events into clicks and press or release events. The pointer methods keep a list of
 * fingers and whether each is over the button. refreshPressed derives the pressed state from that
 * list, so it must follow each change to it.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace lapline {

void Button::click() {
    if (isInteractive())
        onClick.invoke();
}

void Button::pointerDown(const PointerEvent& e) {
    if (!finger(e.fingerId))
        fingers_.push_back({e.fingerId, e.over()});
    refreshPressed();
}

void Button::pointerDrag(const PointerEvent& e) {
    // A finger the button let go of (it was hidden meanwhile) stays let go.
    if (Finger* f = finger(e.fingerId)) {
        f->over = e.over();
        refreshPressed();
    }
}

void Button::pointerUp(const PointerEvent& e, bool cancelled) {
    const bool held = finger(e.fingerId) != nullptr;
    // Erased before the click, so a lift that ends the press invokes onRelease ahead of onClick;
    // `held` remembers that the finger was listed.
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.fingerId; });
    refreshPressed();
    if (held && !cancelled && e.over())
        click();
}

Button::Finger* Button::finger(int id) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void Button::onDisable() {
    fingers_.clear();
    refreshPressed();
}

void Button::refreshPressed() {
    const bool now =
        std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.over; });
    if (now == pressed_)
        return;
    pressed_ = now;
    if (now)
        onPress.invoke();
    else
        onRelease.invoke();
}

}  // namespace lapline
