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

}  // namespace lapline
