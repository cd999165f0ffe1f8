#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline manifest [--file PATH] get NAME | set NAME VALUE | has NAME | package [NEW]
//                  | add-meta NAME VALUE | add-attr NAME VALUE | remove-attr NAME | remove NAME
// Reads or edits an Android manifest, by default the project's.
void addManifestCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
