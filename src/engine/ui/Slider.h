#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lapline {

class Slider : public Component {
public:
    Slider() = default;
    Slider(const Slider& other)
        : Component(other),
          minValue(other.minValue),
          maxValue(other.maxValue),
          interactable(other.interactable),
          value_(other.value_) {}

    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range; listeners hear of real changes only.
    void setValue(float value);
    void setValueWithoutNotify(float value);

private:
    float value_ = 0;
};

}  // namespace lapline
