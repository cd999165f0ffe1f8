#pragma once

#include <string>

namespace lapline::device {

// Opens a link for the player: xdg-open on the desktop (its one argument, never through a
// shell), a new tab in a web page.
void launchUrl(const std::string& url);

}  // namespace lapline::device
