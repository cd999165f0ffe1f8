#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lapline {

class Button : public Component {
public:
    Button() = default;
    // Listeners are bound by whoever builds the copy; copying them would call the original's.
    Button(const Button& other) : Component(other), interactable(other.interactable) {}

    bool interactable = true;
    Event<> onClick;

    // A press by the player: ignored while not interactable or not active and enabled.
    void click();
};

}  // namespace lapline
