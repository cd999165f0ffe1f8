#include "engine/ui/Button.h"

#include <algorithm>

namespace lapline {

void Button::click() {
    if (isInteractive())
        onClick.invoke();
}

void Button::pointerDown(const PointerEvent& e) {
    setFinger(e.fingerId, e.over());
}

void Button::pointerDrag(const PointerEvent& e) {
    setFinger(e.fingerId, e.over());
}

void Button::pointerUp(const PointerEvent& e, bool cancelled) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.fingerId; });
    refreshPressed();
    if (!cancelled && e.over())
        click();
}

void Button::onDisable() {
    fingers_.clear();
    refreshPressed();
}

void Button::setFinger(int id, bool over) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (it == fingers_.end())
        fingers_.push_back({id, over});
    else
        it->over = over;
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
