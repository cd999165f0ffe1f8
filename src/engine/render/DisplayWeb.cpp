/*
 * Returns nullopt without looking at anything, so no obstacle is reported.
 */
#include "engine/render/Display.h"

namespace lapline::display {

std::optional<std::string> missing() {
    return std::nullopt;
}

}  // namespace lapline::display
