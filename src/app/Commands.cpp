#include "app/Commands.h"

#include <CLI/CLI.hpp>

#include "app/DemoCommand.h"

namespace lapline::app {

namespace {
int g_exitCode = 0;
}

int exitCode() {
    return g_exitCode;
}

void addCommands(CLI::App& app) {
    auto* demo = app.add_subcommand("demo", "Run a short headless demo of the engine");
    demo->callback([] { g_exitCode = runDemo(); });
    app.callback([&app] {
        if (app.get_subcommands().empty())
            g_exitCode = runDemo();
    });
}

}  // namespace lapline::app
