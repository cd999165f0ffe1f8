#include "engine/ui/Button.h"

namespace lapline {

void Button::click() {
    if (interactable && isActiveAndEnabled())
        onClick.invoke();
}

}  // namespace lapline
