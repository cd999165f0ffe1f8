#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace lapline::app {

// Adds every sub-command; each sets the exit code that exitCode() returns.
void addCommands(CLI::App& app);
int exitCode();
// The one line a bad command line gets: it names the command it was for, and where the
// command itself is unknown it points at --help.
std::string parseErrorLine(const CLI::App& app, const CLI::ParseError& error);

}  // namespace lapline::app
