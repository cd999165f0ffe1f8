#pragma once

namespace lapline::app {

// The shader compiler and the scene's loading free much of what they take; on the desktop
// glibc then hands large and freed blocks back instead of keeping them for later, so the
// game's resident memory is what it holds. A web page's memory only grows; nothing to set.
void returnFreedMemory();

}  // namespace lapline::app
