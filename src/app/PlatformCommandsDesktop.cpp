#include "app/PlatformCommands.h"

#include "app/ServeCommand.h"
#include "app/ShotCommand.h"

namespace lapline::app {

void addPlatformCommands(CLI::App& app, int& exitCode) {
    addShotCommand(app, exitCode);
    addServeCommand(app, exitCode);
}

}  // namespace lapline::app
