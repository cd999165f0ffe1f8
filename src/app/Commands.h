#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// Adds every sub-command; each sets the exit code that exitCode() returns.
void addCommands(CLI::App& app);
int exitCode();

}  // namespace lapline::app
