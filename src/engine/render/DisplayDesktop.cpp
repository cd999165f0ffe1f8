/*
 * Looks at the environment only: a non-empty SDL_VIDEODRIVER, or DISPLAY or WAYLAND_DISPLAY set
 * even to nothing, counts as a display.
 */
#include <cstdlib>

#include "engine/render/Display.h"

namespace lapline::display {

std::optional<std::string> missing() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((asked && *asked) || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace lapline::display
