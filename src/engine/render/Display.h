#pragma once

#include <optional>
#include <string>

namespace lapline::display {

// Why no window can be opened, before SDL is asked: on the desktop, no display to open it on
// (neither DISPLAY nor WAYLAND_DISPLAY, and no SDL video driver named). A web page always
// has its canvas.
std::optional<std::string> missing();

}  // namespace lapline::display
