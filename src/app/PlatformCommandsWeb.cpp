#include "app/PlatformCommands.h"

namespace lapline::app {

void addPlatformCommands(CLI::App&, int&) {}

}  // namespace lapline::app
