#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerTarget.h"

namespace lapline {

// A value between minValue and maxValue, dragged left to right along the slider's rectangle
// by mouse or finger: the value jumps to where the finger comes down and follows it.
class Slider : public PointerTarget {
public:
    Slider() = default;
    Slider(const Slider& other)
        : PointerTarget(other),
          minValue(other.minValue),
          maxValue(other.maxValue),
          value_(other.value_) {}

    float minValue = 0;
    float maxValue = 1;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range; listeners hear of real changes only.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // Where the value sits between minValue and maxValue, 0 ... 1.
    float normalizedValue() const;

    void pointerDown(const PointerEvent& e) override { follow(e); }
    void pointerDrag(const PointerEvent& e) override { follow(e); }

private:
    void follow(const PointerEvent& e);

    float value_ = 0;
};

}  // namespace lapline
