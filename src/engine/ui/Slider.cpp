/*
 * Clamps values to the slider's range and maps a pointer's x across its rectangle to a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace lapline {

void Slider::setValue(float value) {
    const float clamped = std::clamp(value, minValue, maxValue);
    if (clamped == value_)
        return;
    value_ = clamped;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = std::clamp(value, minValue, maxValue);
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::follow(const PointerEvent& e) {
    if (e.rect.width <= 0)
        return;
    // With rect x 100 and width 200, a finger at 150 gives 0.25; beyond the ends it stays 0 or 1.
    const float t = std::clamp((e.position.x - e.rect.x) / e.rect.width, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

}  // namespace lapline
