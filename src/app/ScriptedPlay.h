#pragma once

#include <cstdint>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace lapline::app {

// `lapline play --headless --script FILE`: the scripted player drives the whole game from the
// start scene, laid out on a screen of that size. 0 when the script ran through, 1 when a command
// failed, 2 for a script that cannot be read or has a bad line. In a web page the script runs
// on after this returns (0); the page is told its exit code at the end.
int runScriptedPlay(const std::string& script, std::uint64_t seed, PixelSize screen);

}  // namespace lapline::app
