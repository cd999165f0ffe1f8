#include "app/Commands.h"

#include <CLI/CLI.hpp>

#include <string>

#include "app/Arguments.h"
#include "app/DemoCommand.h"
#include "app/GameWindow.h"
#include "app/ManifestCommand.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/PromoCommand.h"
#include "app/RaceCommand.h"
#include "app/ShotCommand.h"
#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline::app {

namespace {
int g_exitCode = 0;
std::string g_dataDir;
}  // namespace

int exitCode() {
    return g_exitCode;
}

void addCommands(CLI::App& app) {
    app.add_option("--data-dir", g_dataDir, "Persistent data folder (saves, logs)")
        ->envname("LAPLINE_DATA_DIR")
        ->check(dataFolder());
    // Sub-commands made after this pass options they do not know to the app, so --data-dir
    // may come before or after the command.
    app.fallthrough();
    // Runs before any sub-command's callback, so every command sees the chosen folder.
    app.parse_complete_callback([] {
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
    addShotCommand(app, g_exitCode);
    addPlayCommand(app, g_exitCode);

    app.callback([&app] {
        if (app.get_subcommands().empty())
            g_exitCode = runWindow({});
    });
}

}  // namespace lapline::app
