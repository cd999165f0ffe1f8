#include "app/Commands.h"

#include <CLI/CLI.hpp>

#include <string>

#include "app/Arguments.h"
#include "app/DemoCommand.h"
#include "app/GameWindow.h"
#include "app/ManifestCommand.h"
#include "app/PlatformCommands.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/PromoCommand.h"
#include "app/RaceCommand.h"
#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline::app {

namespace {
int g_exitCode = 0;
std::string g_dataDir;
bool g_verbose = false;
}  // namespace

int exitCode() {
    return g_exitCode;
}

std::string parseErrorLine(const CLI::App& app, const CLI::ParseError& error) {
    std::string command = "lapline";
    for (const CLI::App* sub : app.get_subcommands())
        command += " " + sub->get_name();
    const bool extra = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
    if (extra && app.get_subcommands().empty()) {
        const std::vector<std::string> rest = app.remaining();
        const std::string what = rest.empty() ? std::string(error.what()) : rest.front();
        if (!what.starts_with('-'))
            return "lapline: there is no command \"" + what + "\"; lapline --help lists them";
    }
    std::string line = command + ": " + error.what();
    if (extra)
        line += "; " + command + " --help lists what it takes";
    return line;
}

void addCommands(CLI::App& app) {
    app.add_option("--data-dir", g_dataDir, "Persistent data folder (saves, logs)")
        ->envname("LAPLINE_DATA_DIR")
        ->check(dataFolder());
    app.set_version_flag("--version", std::string("lapline ") + LAPLINE_VERSION);
    app.add_flag("--verbose", g_verbose,
                 "Every log line on standard error too, not only warnings and errors");
    // The terminal gets warnings, errors and each command's own output; lapline.log has all.
    log::setTerminalLevel(LogLevel::Warning);
    // Sub-commands made after this pass options they do not know to the app, so --data-dir
    // may come before or after the command.
    app.fallthrough();
    // Runs before any sub-command's callback, so every command sees the chosen folder.
    app.parse_complete_callback([] {
        if (g_verbose)
            log::setTerminalLevel(LogLevel::Info);
        if (!g_dataDir.empty())
            folders::setPersistentData(g_dataDir);
        if (const auto problem = folders::startupProblem())
            throw CLI::RuntimeError(*problem, 1);
        log::openFile(folders::persistentData() / "lapline.log");
    });

    auto* demo = app.add_subcommand("demo", "Run a short headless demo of the engine");
    demo->callback([] { g_exitCode = runDemo(); });
    addManifestCommand(app, g_exitCode);
    addPrefsCommand(app, g_exitCode);
    addPromoCommand(app, g_exitCode);
    addRaceCommand(app, g_exitCode);
    addPlatformCommands(app, g_exitCode);
    addPlayCommand(app, g_exitCode);

    app.callback([&app] {
        if (app.get_subcommands().empty())
            g_exitCode = runWindow({});
    });
}

}  // namespace lapline::app
